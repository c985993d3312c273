#pragma once

#include <windows.h>

namespace batchcalc::win {

// Answers WM_CTLCOLORSTATIC for the main window's control `control_id`: sets the text and
// background colours of `dc` and returns the background brush, which the system owns.
HBRUSH ColourStatic(HDC dc, int control_id);

}  // namespace batchcalc::win
