#include "win/windows_error.h"

#include <string>

#include "wide/wide_text.h"

namespace batchcalc::win {

namespace {

std::string SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0) return "error " + std::to_string(code);
  std::wstring text(buffer, length);
  LocalFree(buffer);
  // The system's texts end in a line break, which would sit in the middle of ours.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
  return wide::ToUtf8(text);
}

}  // namespace

WindowsError::WindowsError(std::string_view what, DWORD code)
    : std::runtime_error(std::string(what) + ": " + SystemMessage(code)) {}

void ThrowLastError(std::string_view what) { throw WindowsError(what, GetLastError()); }

}  // namespace batchcalc::win
