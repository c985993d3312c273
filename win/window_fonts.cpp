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

HFONT WindowFonts::For(const ControlLayout& layout) const {
  if (layout.kind == ControlKind::kLink) return link_.get();
  return layout.weight == FW_BOLD ? bold_.get() : plain_.get();
}

int UnderlineBottom(HDC dc) {
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(dc, &metrics) || metrics.tmUnderlined == 0) return 0;
  OUTLINETEXTMETRICW outline{};
  outline.otmSize = sizeof outline;
  // Only the fixed part of the structure is asked for: the names that follow it are not needed.
  if (GetOutlineTextMetricsW(dc, sizeof outline, &outline) == 0) return 0;
  // The position is that of the underline's middle, above the baseline when positive.
  const int thickness = static_cast<int>(outline.otmsUnderscoreSize);
  return static_cast<int>(metrics.tmAscent) - outline.otmsUnderscorePosition + thickness -
         thickness / 2;
}

}  // namespace batchcalc::win
