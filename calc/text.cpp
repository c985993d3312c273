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

std::string FoldToAscii(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const FoldedChar folded_char = FoldToAsciiAt(text, at);
    folded += folded_char.c;
    at += folded_char.length;
  }
  return folded;
}

void UpperCaseAscii(std::string& text) {
  for (char& c : text) c = UpperCaseAscii(c);
}

}  // namespace batchcalc
