#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace batchcalc::win {

// The text of the error box for an error's UTF-8 message: the message with its full stop, a run
// of more than 50 characters without a space broken into lines of 50, so that the box fits the
// screen. "Floating point overflow" -> L"Floating point overflow.", "" -> L"".
std::wstring ErrorBoxText(std::string_view message);

// The standard error box, modal to `owner` and to the window that owns `owner`: error icon, one
// OK button.
void ShowErrorBox(HWND owner, std::string_view message, const std::wstring& title);

}  // namespace batchcalc::win
