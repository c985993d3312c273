/*
 * Checks that splitting at commas keeps each field as written, empty ones and spaces included,
 * that the field count agrees with the split, and that an array already filled can be reused.
 */
#include "app/split.h"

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

TEST(SplitByChar, ReusedArrayHoldsOnlyTheNewRow) {
  // Four fields, then one: entries left over from the first split would fail the comparison.
  Fvexfenjiestr fields;
  SplitByChar("1,2,3,4", ',', fields);
  SplitByChar("5", ',', fields);
  EXPECT_EQ(fields, Fvexfenjiestr{"5"});
}

}  // namespace
}  // namespace batchcalc
