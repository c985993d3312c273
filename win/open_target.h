#pragma once

#include <string>
#include <string_view>

namespace batchcalc::win {

// The folder part of a path or address: up to and including its last "\" or ":", else empty.
// "C:\Tools\calc.exe" -> "C:\Tools\", "http://host" -> "http:", "readme.txt" -> "".
std::wstring TargetDirectory(std::wstring_view target);

// Opens `target` (a file or a web address) with its default action, from the folder part of the
// target. True when the shell accepted the request.
bool OpenTarget(std::wstring_view target, std::wstring_view parameters, int show_command);

}  // namespace batchcalc::win
