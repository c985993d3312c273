#pragma once

#include <windows.h>

#include "win/main_layout.h"
#include "win/unique_handles.h"

namespace batchcalc::win {

inline constexpr wchar_t kFontFace[] = L"宋体";
inline constexpr int kFontHeight = 16;

// The main window's fonts, one face and size: plain or bold as the control's layout says, and
// underlined for the link.
class WindowFonts {
 public:
  WindowFonts();

  HFONT For(const ControlLayout& layout) const;

 private:
  UniqueFont plain_;
  UniqueFont bold_;
  UniqueFont link_;
};

// Where the underline of the font selected into `dc` ends, in pixels from the top of a line: 0
// for a font that is not underlined. Some fonts draw their underline below the line's height.
int UnderlineBottom(HDC dc);

}  // namespace batchcalc::win
