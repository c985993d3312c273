#pragma once

#include <string>
#include <string_view>

namespace batchcalc::win {

// The title the program goes by (task bar, error box): the program file's name up to its first
// ".", every character after the first in lower case.
// "C:\Tools\BatchCalc.exe" -> "Batchcalc", "D:\x.y\BATCH.CALC.EXE" -> "Batch".
std::wstring ApplicationTitleOf(std::wstring_view program_path);

// ApplicationTitleOf the running program's file.
std::wstring ApplicationTitle();

}  // namespace batchcalc::win
