#include "batch/split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "calc/number_reading.h"
#include "calc/text.h"
#include "tests/support/expect_error.h"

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

// Reading as it walks, the cursor still cuts the same fields, and each value is the field's reading
// on its own, whether the field is a plain decimal or not.
TEST(FieldCursor, ReadsEachFieldAsReadNumberDoes) {
  for (const std::string_view text :
       {"-562.7241,12,0.5", "1e3,+4, 5 ,.", "7", "1.5,2e1", "12345678901234567890,-0"}) {
    FieldCursor cursor(text, ',');
    Fvexfenjiestr walked;
    double value = 0;
    for (std::string_view field; cursor.NextValue(field, value);) {
      walked.push_back(field);
      EXPECT_EQ(value, ReadNumber(field)) << text << " field " << field;
      EXPECT_EQ(std::signbit(value), std::signbit(ReadNumber(field))) << field;
    }
    EXPECT_EQ(walked, SplitByChar(text, ',')) << text;
  }
}

// A field that is no number fails with its whole text, also where it starts like a decimal.
TEST(FieldCursor, FieldThatIsNoNumberNamesTheWholeField) {
  const struct {
    std::string_view text;
    std::string message;
  } cases[] = {
      {"1,2x,3", "'2x' is not a valid floating point value"},
      {"1,,3", "'' is not a valid floating point value"},
      {"5,", "'' is not a valid floating point value"},
      {"1.2.3", "'1.2.3' is not a valid floating point value"},
      {"1,2\t", "'2\t' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    const auto read_all = [&c] {
      FieldCursor cursor(c.text, ',');
      std::string_view field;
      double value = 0;
      while (cursor.NextValue(field, value)) {
      }
    };
    EXPECT_TRUE(testing::ThrowsError<ConversionError>(read_all, c.message)) << c.text;
  }
}

// A tab-separated row that starts with an empty cell lost it to trimming, which moved every value
// to the letter before its own: the separator stays at the ends, every other blank goes.
TEST(TrimKeeping, KeepsTheSeparatorAtTheEnds) {
  const struct {
    std::string_view text;
    char kept;
    std::string_view trimmed;
  } cases[] = {
      {"\t5\t6\r", '\t', "\t5\t6"},
      {" \t\t \r", '\t', "\t\t"},
      {"5\t", '\t', "5\t"},
      {"\t5\t", ',', "5"},
      {" ,5, \r", ',', ",5,"},
      {"\x01 5 \x1f", '\x1f', "5 \x1f"},
      {"", '\t', ""},
      {" \r", '\t', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimKeeping(c.text, c.kept), c.trimmed) << c.text;
}

}  // namespace
}  // namespace batchcalc
