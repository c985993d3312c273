#pragma once

#include <windows.h>

#include <string>

namespace batchcalc::win {

// The maker's web address, host name only: the link label's text.
std::wstring MakerHost();

// The usage box's text: the lines of the program's string resources, CR LF between them.
std::wstring UsageText(HINSTANCE instance);

}  // namespace batchcalc::win
