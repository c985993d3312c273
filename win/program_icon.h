#pragma once

#include <windows.h>

namespace batchcalc::win {

// Gives a window class the program's icon, large for Alt+Tab and small for the caption and the
// task bar, loaded from the class's module.
void SetProgramIcons(WNDCLASSEXW& window_class);

}  // namespace batchcalc::win
