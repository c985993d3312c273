/*
 * Shows an error message in a modal box, after passing it through WithFullStop and converting it
 * to wide characters.
 */
#include "app/error_box.h"

#include "app/error_message.h"
#include "app/wide_text.h"

namespace batchcalc::win {

std::wstring ErrorBoxText(std::string_view message) { return ToWide(WithFullStop(message)); }

void ShowErrorBox(HWND owner, std::string_view message, const std::wstring& title) {
  const std::wstring text = ErrorBoxText(message);
  MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace batchcalc::win
