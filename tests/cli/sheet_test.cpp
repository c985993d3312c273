/*
 * Checks that QuotedName quotes a name only where it would otherwise break the line, and returns
 * it unchanged elsewhere.
 */
#include "cli/sheet.h"

#include <gtest/gtest.h>

#include <string>

namespace batchcalc::cli {
namespace {

// A comma needs quotes only as the delimiter, so A,B stays bare under tab; quotes inside a name
// are doubled.
TEST(QuotedName, QuotesAsRfc4180WhereTheNameWouldSplitOrBreakTheLine) {
  const struct {
    std::string name;
    char delimiter;
    std::string quoted;
  } cases[] = {
      {"B*C", ',', "B*C"},
      {"A+B", '\t', "A+B"},
      {"", ',', ""},
      {"A,B", ',', "\"A,B\""},
      {"A,B", '\t', "A,B"},
      {"A\tB", '\t', "\"A\tB\""},
      {"A;B", ';', "\"A;B\""},
      {"A\"B\"", ',', "\"A\"\"B\"\"\""},
      {"A+\nB", ',', "\"A+\nB\""},
      {"A+\r\nB", '\t', "\"A+\r\nB\""},
      {"（A）＋B", ',', "（A）＋B"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedName(c.name, c.delimiter), c.quoted) << c.name;
}

}  // namespace
}  // namespace batchcalc::cli
