#pragma once

#include <windows.h>

namespace batchcalc::win {

inline constexpr COLORREF kMaroon = RGB(128, 0, 0);
inline constexpr COLORREF kNavy = RGB(0, 0, 128);
inline constexpr COLORREF kPurple = RGB(128, 0, 128);

// Answers WM_CTLCOLORSTATIC for the main window's control `control_id`: sets the text and
// background colours of `dc` and returns the background brush, which the system owns.
HBRUSH ColourStatic(HDC dc, int control_id);

}  // namespace batchcalc::win
