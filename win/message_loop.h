#pragma once

#include <windows.h>

namespace batchcalc::win {

class TForm_main;

// Hands one message to its window. The dialog keyboard of `form` sees it first, for Tab and
// Shift+Tab between the controls; `form` may be null once the window is gone.
void DispatchToForm(HWND form, const MSG& message);

// Runs until the main window is closed; returns the program's exit code.
int RunMessageLoop(const TForm_main& form);

}  // namespace batchcalc::win
