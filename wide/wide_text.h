#pragma once

#include <string>
#include <string_view>

namespace batchcalc::wide {

// Windows speaks UTF-16 and the core UTF-8; these convert at that edge: the window's texts, and
// the tool's arguments and file names. An unpaired surrogate or an invalid byte becomes U+FFFD
// rather than failing, as a box may hold any text. Throws std::system_error when the system
// cannot convert at all.
std::wstring ToWide(std::string_view utf8);
std::string ToUtf8(std::wstring_view utf16);

}  // namespace batchcalc::wide
