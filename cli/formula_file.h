#pragma once

#include <string>

namespace batchcalc::cli {

// The formula of -f FILE: the file's whole text, without a leading byte order mark and without
// one final line break (LF or CR LF), so that a formula saved by any editor reads as typed.
// Throws ReadError when the file cannot be opened or read.
std::string ReadFormulaFile(const std::string& name);

}  // namespace batchcalc::cli
