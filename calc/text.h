#pragma once

#include <string>
#include <string_view>

namespace batchcalc {

// Removes every code unit U+0000..U+0020 at both ends and nothing else (U+00A0 and U+3000 stay).
std::string_view Trim(std::string_view text);

// Folds the full-width forms U+FF01..U+FF5E to U+0021..U+007E and the ideographic space U+3000 to
// a space; every other byte stays: "２＊（Ａ）" -> "2*(A)".
std::string FoldFullWidth(std::string_view text);

// Maps "a".."z" to "A".."Z" and leaves every other byte alone.
void UpperCaseAscii(std::string& text);

}  // namespace batchcalc
