#include "win/open_target.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstdint>

namespace batchcalc::win {

std::wstring TargetDirectory(std::wstring_view target) {
  const std::size_t last = target.find_last_of(L"\\:");
  return last == std::wstring_view::npos ? std::wstring()
                                         : std::wstring(target.substr(0, last + 1));
}

bool OpenTarget(std::wstring_view target, std::wstring_view parameters, int show_command) {
  const std::wstring file(target);
  const std::wstring arguments(parameters);
  const std::wstring directory = TargetDirectory(target);
  const HINSTANCE result = ShellExecuteW(GetActiveWindow(), nullptr, file.c_str(),
                                         arguments.c_str(), directory.c_str(), show_command);
  // The shell's result is an old-style instance value: above 32 means success.
  return reinterpret_cast<std::uintptr_t>(result) > 32;
}

}  // namespace batchcalc::win
