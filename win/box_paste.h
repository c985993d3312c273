#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace batchcalc::win {

// Text as a box shows it line by line: every line break of FindAnyBreak written as CR LF.
// L"1,2\n3,4\r5\r\n" -> L"1,2\r\n3,4\r\n5\r\n".
std::wstring WithBoxLineBreaks(std::wstring_view text);

// Replaces the selection of the box `box` with the clipboard's text, its lines broken by CR LF, in
// one edit that the box's own undo takes back; with no text on the clipboard the selection is
// removed. Throws WindowsError when the clipboard cannot be read.
void PasteRows(HWND box);

}  // namespace batchcalc::win
