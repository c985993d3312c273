#include "win/busy_work.h"

namespace batchcalc::win {

BusyWork::BusyWork(HWND window) : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The next move of the pointer sets the pointer of the control under it again.
BusyWork::~BusyWork() { SetCursor(previous_); }

}  // namespace batchcalc::win
