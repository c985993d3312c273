#include "calc/text.h"

namespace batchcalc {

namespace {

constexpr bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::string_view Trim(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsTrimmed(text[first])) ++first;
  while (last > first && IsTrimmed(text[last - 1])) --last;
  return text.substr(first, last - first);
}

FoldedChar FoldFullWidthAt(std::string_view text, std::size_t at) {
  // In UTF-8, U+FF01..U+FF3F are EF BC 81..BF, U+FF40..U+FF5E are EF BD 80..9E, U+3000 is E3 80 80.
  const auto b0 = static_cast<unsigned char>(text[at]);
  if (at + 2 < text.size() && (b0 == 0xEF || b0 == 0xE3)) {
    const auto b1 = static_cast<unsigned char>(text[at + 1]);
    const auto b2 = static_cast<unsigned char>(text[at + 2]);
    if (b0 == 0xEF && b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {
      return {static_cast<char>(b2 - 0x81 + 0x21), 3};
    }
    if (b0 == 0xEF && b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) {
      return {static_cast<char>(b2 - 0x80 + 0x60), 3};
    }
    if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return {' ', 3};
  }
  return {text[at], 1};
}

std::string FoldFullWidth(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const FoldedChar folded_char = FoldFullWidthAt(text, at);
    folded += folded_char.c;
    at += folded_char.length;
  }
  return folded;
}

void UpperCaseAscii(std::string& text) {
  for (char& c : text) c = UpperCaseAscii(c);
}

}  // namespace batchcalc
