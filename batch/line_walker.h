#pragma once

#include <cstddef>
#include <string_view>

namespace batchcalc {

// Which bytes end a line of a text that is read.
enum class LineEnds {
  kLf,        // LF alone: a CR before it stays the line's
  kAnyBreak,  // CR LF, LF alone and CR alone, as FindAnyBreak finds them
};

// How the lines of a text are cut, and the break that ends every line written for them.
struct LineBreak {
  LineEnds ends;
  std::string_view text;
};

// A window's box holds what any program put on the clipboard and writes its lines with CR LF;
// files, pipes and the page's boxes break them with LF.
inline constexpr LineBreak kBoxLineBreak{LineEnds::kAnyBreak, "\r\n"};
inline constexpr LineBreak kFileLineBreak{LineEnds::kLf, "\n"};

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
// "a", "" and "b"; "" gives none. Every walk over lines goes through here, whatever ends them.
class LineWalker {
 public:
  LineWalker(std::string_view text, LineEnds ends) : text_(text), ends_(ends) {}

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
    if (ends_ == LineEnds::kAnyBreak) return FindAnyBreak(text_, start_, next);
    const std::size_t end = text_.find('\n', start_);
    if (end != std::string_view::npos) next = end + 1;
    return end;
  }

  std::string_view text_;
  LineEnds ends_;
  std::size_t start_ = 0;
};

}  // namespace batchcalc
