#include "win/busy_work.h"

#include "win/window_text.h"

namespace batchcalc::win {

BusyWork::BusyWork(HWND window)
    : window_(window),
      caption_(WindowText(window)),
      previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {
  SetWindowTextW(window_, (caption_ + kCaptionSuffix).c_str());
  RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The next move of the pointer sets the pointer of the control under it again.
BusyWork::~BusyWork() {
  SetWindowTextW(window_, caption_.c_str());
  SetCursor(previous_);
}

}  // namespace batchcalc::win
