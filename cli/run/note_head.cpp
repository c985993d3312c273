/*
 * Builds the head of a note in one string kept between calls. Writing a head anew also records
 * where its digits end and how many there are. Counting on relies on these two to change the
 * digits where they stand, leaving the name and the marks alone.
 */
#include "cli/run/note_head.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

namespace batchcalc::cli {

namespace {

constexpr std::string_view kBeforeLine = ":";
constexpr std::string_view kAfterLine = ": ";
// The digits of the longest line number.
constexpr std::size_t kLineNumberRoom = std::numeric_limits<std::size_t>::digits10 + 1;

}  // namespace

NoteHead::NoteHead(std::vector<std::string> input_names) : names_(std::move(input_names)) {
  // Room for every head at once, so that writing one never allocates.
  std::size_t longest = 0;
  for (std::size_t input = 0; input < names_.size(); ++input) {
    longest = std::max(longest, Longest(input));
  }
  text_.reserve(longest);
}

std::size_t NoteHead::Longest(std::size_t input) const {
  return names_[input].size() + kBeforeLine.size() + kLineNumberRoom + kAfterLine.size();
}

// "19" becomes "20": the 9 turns to 0, then the 1 to 2. "99" becomes "00" and gives false, and Of
// then writes the whole head anew over it. With no head yet there are no digits, so it is false at
// once.
bool NoteHead::CountOn() {
  for (std::size_t at = digits_end_; at-- > digits_end_ - digits_size_;) {
    if (text_[at] != '9') {
      ++text_[at];
      return true;
    }
    text_[at] = '0';
  }
  return false;
}

void NoteHead::Write(std::size_t input, std::size_t line) {
  std::array<char, kLineNumberRoom> number;
  const char* const end = std::to_chars(number.data(), number.data() + number.size(), line).ptr;
  digits_size_ = static_cast<std::size_t>(end - number.data());
  text_.assign(names_[input]);
  text_ += kBeforeLine;
  text_.append(number.data(), digits_size_);
  digits_end_ = text_.size();
  text_ += kAfterLine;
}

}  // namespace batchcalc::cli
