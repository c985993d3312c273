/*
 * Makes the program's title out of the path of its running executable, by cutting text alone.
 */
#include "win/app_title.h"

#include <windows.h>

#include "win/windows_error.h"

namespace batchcalc::win {

namespace {

std::wstring ModuleFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) ThrowLastError("GetModuleFileNameW");
    // A result equal to the buffer's size means a path cut short: the buffer doubles, 260 to 520,
    // and the call repeats.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::wstring ApplicationTitleOf(std::wstring_view program_path) {
  const std::size_t folder_end = program_path.find_last_of(L"\\/:");
  std::wstring_view name =
      folder_end == std::wstring_view::npos ? program_path : program_path.substr(folder_end + 1);
  // With no dot, find gives npos and substr keeps the whole name.
  name = name.substr(0, name.find(L'.'));
  std::wstring title(name);
  if (title.size() > 1) {
    CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
  }
  return title;
}

std::wstring ApplicationTitle() { return ApplicationTitleOf(ModuleFileName()); }

}  // namespace batchcalc::win
