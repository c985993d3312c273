#include "win/window_colours.h"

#include "win/main_layout.h"

namespace batchcalc::win {

HBRUSH ColourStatic(HDC dc, int control_id) {
  const ControlLayout* layout = FindLayout(control_id);
  // The read-only usage box asks as a static does, but keeps the colours of a box.
  const bool usage_box = layout != nullptr && layout->kind == ControlKind::kUsage;
  const int background = usage_box ? COLOR_WINDOW : COLOR_BTNFACE;
  const bool own_colour = layout != nullptr && layout->colour != kSystemTextColour;
  SetTextColor(dc, own_colour ? layout->colour : GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(background));
  return GetSysColorBrush(background);
}

}  // namespace batchcalc::win
