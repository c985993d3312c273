#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace batchcalc::win {

// The whole text of a window or control, however long.
std::wstring WindowText(HWND window);

// Replaces the text of a window or control in one message, so a box redraws once.
void ReplaceWindowText(HWND window, std::wstring_view text);

}  // namespace batchcalc::win
