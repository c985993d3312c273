#include "batch/line_walker.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace batchcalc {
namespace {

std::vector<std::string> Lines(std::string_view text, LineEnds ends) {
  std::vector<std::string> lines;
  LineWalker walker(text, ends);
  for (std::string_view line; walker.Next(line);) lines.emplace_back(line);
  return lines;
}

TEST(LineWalker, SplitsAFilesTextAtLfAndABoxsAtEveryBreakWhereAFinalBreakStartsNoLine) {
  struct Case {
    std::string_view text;
    LineEnds ends;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", LineEnds::kLf, {}},
      {"\n", LineEnds::kLf, {""}},
      {"a", LineEnds::kLf, {"a"}},
      {"a\nb", LineEnds::kLf, {"a", "b"}},
      {"a\nb\n", LineEnds::kLf, {"a", "b"}},
      {"a\n\nb\n\n", LineEnds::kLf, {"a", "", "b", ""}},
      // A CR before LF belongs to the line when the break is LF alone.
      {"a\r\nb", LineEnds::kLf, {"a\r", "b"}},
      {"", LineEnds::kAnyBreak, {}},
      {"\r\n", LineEnds::kAnyBreak, {""}},
      {"a\r\nb\r\n", LineEnds::kAnyBreak, {"a", "b"}},
      {"a\r\n\r\nb", LineEnds::kAnyBreak, {"a", "", "b"}},
      // A box's text may come from any program: LF alone and CR alone end a line too.
      {"a\nb\rc\r\nd", LineEnds::kAnyBreak, {"a", "b", "c", "d"}},
      {"a\r\r\nb", LineEnds::kAnyBreak, {"a", "", "b"}},
      {"a\n\rb", LineEnds::kAnyBreak, {"a", "", "b"}},
      {"a\r", LineEnds::kAnyBreak, {"a"}},
      {"\r", LineEnds::kAnyBreak, {""}},
      {"a\n", LineEnds::kAnyBreak, {"a"}},
      // A lone CR is no break of a file's LF text.
      {"a\rb\n", LineEnds::kLf, {"a\rb"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.text, c.ends), c.lines) << testing::PrintToString(std::string(c.text));
  }
}

// The box's paste writes the clipboard's rows with CR LF between them by the same rule, on UTF-16.
TEST(FindAnyBreak, FindsTheBreakAndTheNextLineInNarrowAndWideText) {
  struct Case {
    std::wstring_view text;
    std::size_t start;
    std::size_t end;
    std::size_t next;
  };
  const std::vector<Case> cases = {
      {L"a\rb", 0, 1, 2},
      {L"a\r\nb", 0, 1, 3},
      {L"a\n\rb", 0, 1, 2},
      {L"a\n\rb", 2, 2, 3},
      {L"ab\r", 1, 2, 3},
      {L"ab", 0, std::wstring_view::npos, 99},
      {L"", 0, std::wstring_view::npos, 99},
  };
  for (const Case& c : cases) {
    std::size_t next = 99;
    EXPECT_EQ(FindAnyBreak(c.text, c.start, next), c.end) << c.start;
    EXPECT_EQ(next, c.next) << c.start;
    const std::string narrow(c.text.begin(), c.text.end());
    std::size_t narrow_next = 99;
    EXPECT_EQ(FindAnyBreak(std::string_view(narrow), c.start, narrow_next), c.end);
    EXPECT_EQ(narrow_next, c.next);
  }
}

}  // namespace
}  // namespace batchcalc
