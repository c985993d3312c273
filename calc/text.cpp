/*
 * Trims views by narrowing them from both ends, without copying, and builds folded text character
 * by character.
 */
#include "calc/text.h"

namespace batchcalc {

namespace {

// Where char is signed, bytes from 0x80 are negative; without the cast they would count as blanks
// and UTF-8 text would be cut.
constexpr bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

template <typename IsCut>
std::string_view TrimWhere(std::string_view text, IsCut is_cut) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && is_cut(text[first])) ++first;
  while (last > first && is_cut(text[last - 1])) --last;
  // All-blank text leaves first equal to last: an empty view.
  return text.substr(first, last - first);
}

}  // namespace

std::string_view Trim(std::string_view text) {
  return TrimWhere(text, [](char c) { return IsTrimmed(c); });
}

std::string_view TrimKeeping(std::string_view text, char kept) {
  return TrimWhere(text, [kept](char c) { return c != kept && IsTrimmed(c); });
}

std::string FoldToAscii(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const FoldedChar folded_char = FoldToAsciiAt(text, at);
    folded += folded_char.c;
    // "×2" moves `at` from 0 to 2 to 3, giving "*2".
    at += folded_char.length;
  }
  return folded;
}

}  // namespace batchcalc
