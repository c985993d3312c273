#include "batch/line_walker.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace batchcalc {
namespace {

std::vector<std::string> Lines(std::string_view text, std::string_view line_break) {
  std::vector<std::string> lines;
  LineWalker walker(text, line_break);
  for (std::string_view line; walker.Next(line);) lines.emplace_back(line);
  return lines;
}

TEST(LineWalker, SplitsAtTheGivenBreakWhereAFinalBreakStartsNoLine) {
  struct Case {
    std::string_view text;
    std::string_view line_break;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", "\n", {}},
      {"\n", "\n", {""}},
      {"a", "\n", {"a"}},
      {"a\nb", "\n", {"a", "b"}},
      {"a\nb\n", "\n", {"a", "b"}},
      {"a\n\nb\n\n", "\n", {"a", "", "b", ""}},
      // A CR before LF belongs to the line when the break is LF alone.
      {"a\r\nb", "\n", {"a\r", "b"}},
      {"", "\r\n", {}},
      {"\r\n", "\r\n", {""}},
      {"a\r\nb\r\n", "\r\n", {"a", "b"}},
      {"a\r\n\r\nb", "\r\n", {"a", "", "b"}},
      // A lone CR or LF is no break of CR LF text.
      {"a\nb\rc\r\nd", "\r\n", {"a\nb\rc", "d"}},
      {"a\r\r\nb", "\r\n", {"a\r", "b"}},
      {"a\r", "\r\n", {"a\r"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.text, c.line_break), c.lines) << testing::PrintToString(std::string(c.text));
  }
}

}  // namespace
}  // namespace batchcalc
