// Fills the running program's window with sample rows and a formula, presses the batch button and
// prints the window's place as WIDTHxHEIGHT+LEFT+TOP, for a screenshot of the window at work.
#include <windows.h>

#include <cstdio>
#include <string>

#include "sample_rows.h"
#include "win/main_layout.h"

namespace {

constexpr wchar_t kFormula[] = L"A+2*(B+3*C)";

HWND WaitForWindow() {
  for (int attempt = 0; attempt < 300; ++attempt) {
    if (const HWND window = FindWindowW(batchcalc::win::kMainWindowClass, nullptr)) return window;
    Sleep(100);
  }
  return nullptr;
}

void SetText(HWND window, batchcalc::win::ControlId id, const wchar_t* text) {
  SendMessageW(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

}  // namespace

int wmain() {
  using namespace batchcalc::win;
  const HWND window = WaitForWindow();
  if (window == nullptr) {
    std::fputs("window_driver: the main window did not appear\n", stderr);
    return 1;
  }
  SetText(window, kMmo1, kSampleRows);
  SetText(window, kEdt1, kFormula);
  SendMessageW(GetDlgItem(window, kBtn3), BM_CLICK, 0, 0);
  RECT frame;
  GetWindowRect(window, &frame);
  std::printf("%ldx%ld+%ld+%ld\n", frame.right - frame.left, frame.bottom - frame.top, frame.left,
              frame.top);
  return 0;
}
