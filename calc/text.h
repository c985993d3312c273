#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace batchcalc {

// Removes every code unit U+0000..U+0020 at both ends and nothing else (U+00A0 and U+3000 stay).
std::string_view Trim(std::string_view text);

// As Trim, but `kept` stays even where it is one of those code units, so that a row whose fields
// are separated by tabs keeps its empty first and last fields: ("\t5\t\r", '\t') -> "\t5\t".
std::string_view TrimKeeping(std::string_view text, char kept);

// Folds the full-width forms U+FF01..U+FF5E to U+0021..U+007E, the ideographic space U+3000 to a
// space, the ideographic full stop U+3002 (what a Chinese input method types for ".") to a point,
// and the signs that Chinese keyboards give for the operators, × U+00D7, ÷ U+00F7 and − U+2212,
// to "*", "/" and "-"; every other byte stays: "２＊（Ａ）" -> "2*(A)", "A×B−1" -> "A*B-1",
// "1。5" -> "1.5".
std::string FoldToAscii(std::string_view text);

// One character of FoldToAscii's result: the character that text[at...] folds to, and how many
// bytes of the text it takes. `at` is below text.size().
struct FoldedChar {
  char c;
  std::size_t length;
};
inline FoldedChar FoldToAsciiAt(std::string_view text, std::size_t at) {
  // In UTF-8, U+FF01..U+FF3F are EF BC 81..BF, U+FF40..U+FF5E are EF BD 80..9E, U+3000 is E3 80 80,
  // U+3002 is E3 80 82, U+2212 is E2 88 92, U+00D7 is C3 97 and U+00F7 is C3 B7.
  const auto b0 = static_cast<unsigned char>(text[at]);
  if (b0 == 0xC3 && at + 1 < text.size()) {
    const auto b1 = static_cast<unsigned char>(text[at + 1]);
    if (b1 == 0x97) return {'*', 2};
    if (b1 == 0xB7) return {'/', 2};
  }
  if (at + 2 < text.size() && (b0 == 0xEF || b0 == 0xE3 || b0 == 0xE2)) {
    const auto b1 = static_cast<unsigned char>(text[at + 1]);
    const auto b2 = static_cast<unsigned char>(text[at + 2]);
    if (b0 == 0xEF && b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {
      return {static_cast<char>(b2 - 0x81 + 0x21), 3};
    }
    if (b0 == 0xEF && b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) {
      return {static_cast<char>(b2 - 0x80 + 0x60), 3};
    }
    if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return {' ', 3};
    if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x82) return {'.', 3};
    if (b0 == 0xE2 && b1 == 0x88 && b2 == 0x92) return {'-', 3};
  }
  return {text[at], 1};
}

// A byte that continues a UTF-8 character rather than starting one.
constexpr bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// "a".."z" as "A".."Z"; every other byte stays.
constexpr char UpperCaseAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace batchcalc
