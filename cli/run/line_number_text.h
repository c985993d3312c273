#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <limits>
#include <string_view>

namespace batchcalc::cli {

// The decimal text of a line number, such as "1234" for line 1234. The lines of a run's notes
// mostly follow each other, and counting the text on by one is several times cheaper than writing
// each number anew: it changes the last digit, and the one before it every tenth line.
class LineNumberText {
 public:
  // The digits of the longest line number.
  static constexpr std::size_t kRoom = std::numeric_limits<std::size_t>::digits10 + 1;

  // The text of `line`; it stays valid until the next call.
  std::string_view Of(std::size_t line) {
    if (length_ > 0 && line == line_ + 1) {
      CountOn();
    } else {
      Write(line);
    }
    line_ = line;
    return {digits_.data() + kRoom - length_, length_};
  }

 private:
  // The digits stand at the end of the room, so that a carry into a new digit moves none.
  void CountOn() {
    for (std::size_t at = kRoom; at-- > kRoom - length_;) {
      if (digits_[at] != '9') {
        ++digits_[at];
        return;
      }
      digits_[at] = '0';
    }
    ++length_;
    digits_[kRoom - length_] = '1';
  }

  void Write(std::size_t line) {
    std::array<char, kRoom> written;
    char* const end = std::to_chars(written.data(), written.data() + kRoom, line).ptr;
    length_ = static_cast<std::size_t>(end - written.data());
    std::copy(written.data(), end, digits_.data() + kRoom - length_);
  }

  std::array<char, kRoom> digits_{};
  std::size_t length_ = 0;  // 0 before the first line
  std::size_t line_ = 0;
};

}  // namespace batchcalc::cli
