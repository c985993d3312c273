#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace batchcalc::win {

// The whole text of a window or control, however long.
std::wstring WindowText(HWND window);

inline constexpr char kTextTooLongMessage[] = "文本太长，文本框无法全部容纳";

// Replaces the text of a window or control in one message, so a box redraws once.
// Throws std::runtime_error with kTextTooLongMessage when the control keeps less than all of it.
void ReplaceWindowText(HWND window, std::wstring_view text);

}  // namespace batchcalc::win
