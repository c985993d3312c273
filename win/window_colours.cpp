#include "win/window_colours.h"

#include "win/main_layout.h"

namespace batchcalc::win {

namespace {

COLORREF LabelColour(int id) {
  switch (id) {
    case kLbl2:
      return kMaroon;
    case kLbl3:
      return kNavy;
    case kLbl4:
    case kLbl5:
      return kPurple;
    default:
      return GetSysColor(COLOR_WINDOWTEXT);
  }
}

}  // namespace

HBRUSH ColourStatic(HDC dc, int control_id) {
  // The read-only usage box asks as a static does, but keeps the colours of a box.
  const bool usage_box = control_id == kMmo3;
  const int background = usage_box ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(dc, usage_box ? GetSysColor(COLOR_WINDOWTEXT) : LabelColour(control_id));
  SetBkColor(dc, GetSysColor(background));
  return GetSysColorBrush(background);
}

}  // namespace batchcalc::win
