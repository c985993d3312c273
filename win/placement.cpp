/*
 * Works out where a window goes and how it first shows, reading only the monitors' rectangle from
 * the system.
 */
#include "win/placement.h"

#include <algorithm>

namespace batchcalc::win {

POINT CentredOrigin(const RECT& desktop, SIZE size) {
  const LONG left = desktop.left + (desktop.right - desktop.left - size.cx) / 2;
  const LONG top = desktop.top + (desktop.bottom - desktop.top - size.cy) / 2;
  // A window 1000 wide on a desktop from 0 to 800 gives left -100, raised here to 0.
  return {std::max(left, desktop.left), std::max(top, desktop.top)};
}

RECT VirtualDesktop() {
  // Negative when a monitor stands left of the primary one.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
          top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

int FirstShowCommand(int start_show_command) {
  switch (start_show_command) {
    case SW_SHOWMAXIMIZED:
      return SW_SHOWMAXIMIZED;
    case SW_SHOWMINNOACTIVE:
      return SW_SHOWMINNOACTIVE;
    default:
      return SW_SHOWNORMAL;
  }
}

}  // namespace batchcalc::win
