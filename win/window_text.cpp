#include "win/window_text.h"

#include <stdexcept>

namespace batchcalc::win {

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

void ReplaceWindowText(HWND window, std::wstring_view text) {
  const std::wstring terminated(text);
  const LRESULT set =
      SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
  // A box that runs out of room keeps less than it was given: say so rather than lose lines.
  if (set != TRUE || static_cast<std::size_t>(GetWindowTextLengthW(window)) != text.size()) {
    throw std::runtime_error(kTextTooLongMessage);
  }
}

}  // namespace batchcalc::win
