#pragma once

#include <windows.h>

namespace batchcalc::win {

// Where a window of `size` goes to stand centred on `desktop` (the rectangle of all monitors);
// on a desktop smaller than the window its left and top edges stay on the desktop.
POINT CentredOrigin(const RECT& desktop, SIZE size);

// The rectangle spanned by all monitors.
RECT VirtualDesktop();

// The show command for the main window's first showing, from the one the program was started
// with: maximised and minimised are kept, anything else shows the window normally.
int FirstShowCommand(int start_show_command);

}  // namespace batchcalc::win
