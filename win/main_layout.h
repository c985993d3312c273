#pragma once

#include <windows.h>

namespace batchcalc::win {

// Control identifiers of the main window. They start above IDOK and IDCANCEL, which the dialog
// keyboard sends for Enter and Esc: no control answers to those, so the keys trigger no button.
enum ControlId : int {
  kLabel1 = 100,
  kLabel2,
  kMmo1,
  kMmo2,
  kLbl2,
  kLbl3,
  kLbl5,
  kLbl4,
  kBtn1,
  kBtn2,
  kLbl1,
  kEdt1,
  kMmo3,
  kBtn3,
};

inline constexpr SIZE kClientSize = {715, 450};
// The usage box spans the client area's width on its bottom edge.
inline constexpr int kMmo3Height = 68;

inline constexpr COLORREF kMaroon = RGB(128, 0, 0);
inline constexpr COLORREF kNavy = RGB(0, 0, 128);
inline constexpr COLORREF kPurple = RGB(128, 0, 128);

inline constexpr wchar_t kFontFace[] = L"宋体";
inline constexpr int kFontHeight = 16;

}  // namespace batchcalc::win
