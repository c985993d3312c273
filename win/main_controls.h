#pragma once

#include <windows.h>

#include "win/window_fonts.h"

namespace batchcalc::win {

// Creates the controls of kControls on `form`, in the table's order, each in its font.
void CreateMainControls(HWND form, HINSTANCE instance, const WindowFonts& fonts);

}  // namespace batchcalc::win
