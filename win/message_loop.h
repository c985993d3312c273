#pragma once

#include <windows.h>

namespace batchcalc::win {

class TForm_main;

// Hands one message to its window. Tab and Shift+Tab go to `form` as WM_NEXTDLGCTL; Enter on a
// push button with the focus presses it; the dialog keyboard of `form` sees every other message
// first, for the arrow keys and to keep Enter and Esc from the controls that do not take them.
// `form` may be null once the window is gone.
void DispatchToForm(HWND form, const MSG& message);

// Runs until the main window is closed; returns the program's exit code.
int RunMessageLoop(const TForm_main& form);

}  // namespace batchcalc::win
