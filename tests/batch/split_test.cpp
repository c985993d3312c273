#include "batch/split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace batchcalc {
namespace {

TEST(SplitByChar, KeepsEmptyFieldsAndSpaces) {
  const struct {
    std::string text;
    std::vector<std::string_view> fields;
  } cases[] = {
      {"12,23,34", {"12", "23", "34"}},
      {"12,,3", {"12", "", "3"}},
      {",5", {"", "5"}},
      {"5,", {"5", ""}},
      {",", {"", ""}},
      {"", {""}},
      {"12, 23", {"12", " 23"}},
      {"12,\t23", {"12", "\t23"}},
      {"1，2", {"1，2"}},
      {"1;2 3", {"1;2 3"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitByChar(c.text, ','), c.fields) << c.text;
    EXPECT_EQ(CountFields(c.text, ','), c.fields.size()) << c.text;
  }
}

// The cursor hands out the same fields one at a time, the empty ones included.
TEST(FieldCursor, WalksTheFieldsOfSplitByChar) {
  for (const std::string_view text : {"12,,3", ",", "", "5", "1,2,3,"}) {
    FieldCursor cursor(text, ',');
    Fvexfenjiestr walked;
    for (std::string_view field; cursor.Next(field);) walked.push_back(field);
    EXPECT_EQ(walked, SplitByChar(text, ',')) << text;
  }
}

}  // namespace
}  // namespace batchcalc
