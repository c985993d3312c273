#include "win/window_fonts.h"

#include "win/windows_error.h"

namespace batchcalc::win {

namespace {

UniqueFont CreateWindowFont(LONG weight, bool underline) {
  const HFONT font =
      CreateFontW(-kFontHeight, 0, 0, 0, static_cast<int>(weight), FALSE, underline ? TRUE : FALSE,
                  FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_DONTCARE, kFontFace);
  if (font == nullptr) throw WindowsError("CreateFontW", ERROR_INVALID_HANDLE);
  return UniqueFont(font);
}

}  // namespace

WindowFonts::WindowFonts()
    : plain_(CreateWindowFont(FW_NORMAL, false)),
      bold_(CreateWindowFont(FW_BOLD, false)),
      link_(CreateWindowFont(FW_BOLD, true)) {}

HFONT WindowFonts::For(ControlId id) const {
  switch (id) {
    case kLbl2:
      return bold_.get();
    case kLbl3:
      return link_.get();
    default:
      return plain_.get();
  }
}

}  // namespace batchcalc::win
