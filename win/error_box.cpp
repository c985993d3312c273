#include "win/error_box.h"

#include "batch/full_stop.h"
#include "win/wide_text.h"

namespace batchcalc::win {

std::wstring ErrorBoxText(std::string_view message) { return ToWide(WithFullStop(message)); }

void ShowErrorBox(HWND owner, std::string_view message, const std::wstring& title) {
  const std::wstring text = ErrorBoxText(message);
  MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace batchcalc::win
