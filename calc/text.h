#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace batchcalc {

// Removes every code unit U+0000..U+0020 at both ends and nothing else (U+00A0 and U+3000 stay).
std::string_view Trim(std::string_view text);

// Folds the full-width forms U+FF01..U+FF5E to U+0021..U+007E and the ideographic space U+3000 to
// a space; every other byte stays: "２＊（Ａ）" -> "2*(A)".
std::string FoldFullWidth(std::string_view text);

// One character of FoldFullWidth's result: the character that text[at...] folds to, and how many
// bytes of the text it takes. `at` is below text.size().
struct FoldedChar {
  char c;
  std::size_t length;
};
FoldedChar FoldFullWidthAt(std::string_view text, std::size_t at);

// "a".."z" as "A".."Z"; every other byte stays.
constexpr char UpperCaseAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Maps "a".."z" to "A".."Z" and leaves every other byte alone.
void UpperCaseAscii(std::string& text);

}  // namespace batchcalc
