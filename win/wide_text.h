#pragma once

#include <string>
#include <string_view>

namespace batchcalc::win {

// The window speaks UTF-16 and the core UTF-8; these convert at that edge. An unpaired surrogate
// or an invalid byte becomes U+FFFD rather than failing, as the boxes may hold any text.
std::wstring ToWide(std::string_view utf8);
std::string ToUtf8(std::wstring_view utf16);

}  // namespace batchcalc::win
