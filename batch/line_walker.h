#pragma once

#include <cstddef>
#include <string_view>

namespace batchcalc {

// A window's box breaks its lines with CR LF; files, pipes and the page's boxes with LF.
inline constexpr std::string_view kBoxLineBreak = "\r\n";
inline constexpr std::string_view kFileLineBreak = "\n";

// Gives the lines of a text in order, each without its line break, which is not empty. A final
// line break starts no further line: "a\nb\n" and "a\nb" both give "a" and "b"; "a\n\nb" gives
// "a", "" and "b"; "" gives none. Every walk over rows goes through here, whatever the break.
class LineWalker {
 public:
  LineWalker(std::string_view text, std::string_view line_break)
      : text_(text), line_break_(line_break) {}

  // Sets `line` to the next line; false once every line was given.
  bool Next(std::string_view& line) {
    if (start_ >= text_.size()) return false;
    std::size_t end = FindBreak();
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(start_, end - start_);
    start_ = end + line_break_.size();
    return true;
  }

 private:
  // One library search per line; a one-byte break takes the byte search, several times faster.
  std::size_t FindBreak() const {
    return line_break_.size() == 1 ? text_.find(line_break_.front(), start_)
                                   : text_.find(line_break_, start_);
  }

  std::string_view text_;
  std::string_view line_break_;
  std::size_t start_ = 0;
};

}  // namespace batchcalc
