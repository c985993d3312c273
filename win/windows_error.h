#pragma once

#include <windows.h>

#include <stdexcept>
#include <string_view>

namespace batchcalc::win {

// A failed Windows call, carrying the system's own text for the error code after `what`.
class WindowsError : public std::runtime_error {
 public:
  WindowsError(std::string_view what, DWORD code);
};

// Throws WindowsError for the thread's last error.
[[noreturn]] void ThrowLastError(std::string_view what);

}  // namespace batchcalc::win
