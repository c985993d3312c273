#pragma once

#include <cstddef>
#include <string_view>

namespace batchcalc {

// A window's box writes its lines with CR LF; files, pipes and the page's boxes with LF.
inline constexpr std::string_view kBoxLineBreak = "\r\n";
inline constexpr std::string_view kFileLineBreak = "\n";

// Where a line of a box's text ends: the box holds what any program put on the clipboard, so CR LF,
// LF alone and CR alone each end a line. Sets `next` to the start of the next line and gives the
// line's end, or npos (with `next` unchanged) when no break follows `start`.
// ("a\rb", 0) -> 1, next 2; ("a\r\nb", 0) -> 1, next 3; ("a\n\rb", 0) -> 1, next 2.
template <class Char>
std::size_t FindAnyBreak(std::basic_string_view<Char> text, std::size_t start, std::size_t& next) {
  for (std::size_t at = start; at < text.size(); ++at) {
    const Char c = text[at];
    if (c != Char('\n') && c != Char('\r')) continue;
    next = at + 1;
    if (c == Char('\r') && next < text.size() && text[next] == Char('\n')) ++next;
    return at;
  }
  return std::basic_string_view<Char>::npos;
}

// Gives the lines of a text in order, each without its line break, which is not empty. A final
// line break starts no further line: "a\nb\n" and "a\nb" both give "a" and "b"; "a\n\nb" gives
// "a", "" and "b"; "" gives none. With kFileLineBreak only LF breaks a line, so a CR before it
// stays the line's; with kBoxLineBreak every break of FindAnyBreak does. Every walk over rows goes
// through here, whatever the break.
class LineWalker {
 public:
  LineWalker(std::string_view text, std::string_view line_break)
      : text_(text), any_break_(line_break == kBoxLineBreak) {}

  // Sets `line` to the next line; false once every line was given.
  bool Next(std::string_view& line) {
    if (start_ >= text_.size()) return false;
    std::size_t next = text_.size();
    std::size_t end = FindBreak(next);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(start_, end - start_);
    start_ = next;
    return true;
  }

 private:
  // One library search per line for a file's LF, the fastest there is.
  std::size_t FindBreak(std::size_t& next) const {
    if (any_break_) return FindAnyBreak(text_, start_, next);
    const std::size_t end = text_.find(kFileLineBreak.front(), start_);
    if (end != std::string_view::npos) next = end + 1;
    return end;
  }

  std::string_view text_;
  bool any_break_;
  std::size_t start_ = 0;
};

}  // namespace batchcalc
