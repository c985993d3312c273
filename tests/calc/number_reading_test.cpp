#include "calc/number_reading.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "calc/double_bits.h"
#include "calc/errors.h"
#include "calc/number_text.h"
#include "tests/support/expect_error.h"
#include "tests/support/sweep.h"

namespace batchcalc {
namespace {

struct ReadCase {
  const char* text;
  double value;
};

using testing::ThrowsError;

std::string NotANumber(const std::string& text) {
  return "'" + text + "' is not a valid floating point value";
}

void ExpectSameDouble(double actual, double expected, const std::string& text) {
  EXPECT_EQ(DoubleBits(actual), DoubleBits(expected)) << "'" << text << "' read as " << actual;
}

TEST(ReadNumber, AcceptedForms) {
  const ReadCase cases[] = {
      {"5", 5},
      {"-5", -5},
      {"+5", 5},
      {"5.", 5},
      {".5", 0.5},
      {".", 0},
      {"-.", -0.0},
      {"  12  ", 12},
      {" 23", 23},
      {"1e3", 1000},
      {"1E3", 1000},
      {"1e+3", 1000},
      {"1.5e-3", 0.0015},
      {"-2.5E2 ", -250},
      {".e5", 0},
      {"5e", 5},
      {"5e-", 5},
      {"007", 7},
      {"0.1", 0.1},
      {"0.12345678901234567", 0.12345678901234567},
      {"1e-400", 0},
      {"-1e-400", -0.0},
      {"1e0000000000000000003", 1000},
      {"4.9406564584124654e-324", 5e-324},
      {"2.4703282292062328e-324", 5e-324},
  };
  for (const auto& c : cases) ExpectSameDouble(ReadNumber(c.text), c.value, c.text);
  ExpectSameDouble(ReadNumber("17976931348623157" + std::string(292, '0')), DBL_MAX, "DBL_MAX");
}

TEST(ReadNumber, RejectedFormsNameTheWholeText) {
  const char* const cases[] = {
      "",     " ",     "+",   "-",   "E5",   "e5",    "1\t",  "\t1", "1,5",    "1 000",   "abc",
      "1..2", "1.2.3", "--1", "+-1", "1e5x", "1e+-5", "0x10", "１",  "1e5000", "1e50000", "1e4999",
  };
  for (const char* text : cases) {
    EXPECT_TRUE(ThrowsError<ConversionError>([&] { ReadNumber(text); }, NotANumber(text))) << text;
  }
}

// Regression: a NUL byte in a field ended the message at the NUL, so batchcalc printed only "'a.".
TEST(ReadNumber, NulByteInRejectedTextDoesNotCutTheMessage) {
  EXPECT_TRUE(ThrowsError<ConversionError>([] { ReadNumber(std::string("a\0b", 3)); },
                                           "'a\xEF\xBF\xBD"
                                           "b' is not a valid floating point value"));
}

// Between the largest Double and the largest extended value a number cannot be stored; beyond
// the extended range it is not a number.
// A field of millions of bytes once filled the terminal with its message: ShortMessage quotes its
// first 200 bytes and says how long it was, and leaves any shorter text whole.
TEST(ConversionError, ShortMessageCutsALongText) {
  const std::string exactly(200, '7');
  EXPECT_EQ(ConversionError(exactly).ShortMessage(), NotANumber(exactly));
  EXPECT_EQ(ConversionError("x").ShortMessage(), "'x' is not a valid floating point value");
  const std::string digits(5'000'000, '1');
  const std::string message = ConversionError(digits + "x").ShortMessage();
  EXPECT_EQ(message, "'" + std::string(200, '1') +
                         "' (the first 200 of 5000001 bytes) is not a valid floating point value");
  std::string binary(3000, 'b');
  binary[10] = '\0';
  EXPECT_EQ(ConversionError(binary).ShortMessage(),
            "'bbbbbbbbbb\xEF\xBF\xBD" + std::string(189, 'b') +
                "' (the first 200 of 3000 bytes) is not a valid floating point value");
  // The page counts characters where the tool counts bytes.
  EXPECT_EQ(ConversionError::CutMessage(std::string_view("1\0", 2), 2, 5, "characters"),
            "'1\xEF\xBF\xBD' (the first 2 of 5 characters) is not a valid floating point value");
}

// The window's and the page's boxes count characters: a field of 200 Chinese characters (600 bytes)
// keeps its whole message; a longer one is quoted by its first 200 characters, whole characters
// only, one beyond the 16 bits two code units.
TEST(ConversionError, ShortMessageInCharactersCountsUtf16CodeUnits) {
  std::string chinese;
  for (int k = 0; k < 200; ++k) chinese += "数";
  EXPECT_EQ(ConversionError(chinese).ShortMessageInCharacters(), NotANumber(chinese));
  EXPECT_EQ(ConversionError("x").ShortMessageInCharacters(), NotANumber("x"));
  EXPECT_EQ(
      ConversionError(chinese + "x").ShortMessageInCharacters(),
      "'" + chinese + "' (the first 200 of 201 characters) is not a valid floating point value");
  const std::string digits(100'000, '1');
  EXPECT_EQ(ConversionError(digits + "x").ShortMessageInCharacters(),
            "'" + std::string(200, '1') +
                "' (the first 200 of 100001 characters) is not a valid floating point value");
  // U+1D7CF, two code units, would end at the 201st: the quote stops before it.
  const std::string wide_last = std::string(199, '1') + "\xF0\x9D\x9F\x8F" + "x";
  EXPECT_EQ(ConversionError(wide_last).ShortMessageInCharacters(),
            "'" + std::string(199, '1') +
                "' (the first 200 of 202 characters) is not a valid floating point value");
}

TEST(ReadNumber, OverflowAndExtendedRange) {
  const char* const overflows[] = {
      "1e400",
      "-1e400",
      "1e500",
      "1e4932",
      "1.18e4932",
      "1.8e308",
      "1.7976931348623159e308",
      "118973149535723176502126385303e4903",
      // The largest extended value is 1.18973149535723176502126385303097020516906332229...e4932:
      // texts that agree with it beyond its first 30 digits are still below it.
      "1.189731495357231765021263853030e4932",
      "1.18973149535723176502126385303097020516906332229e4932",
      "0.0118973149535723176502126385303097020516906332229000e4934",
  };
  for (const char* text : overflows) {
    EXPECT_TRUE(ThrowsError<OverflowError>([&] { ReadNumber(text); }, "Floating point overflow"))
        << text;
  }
  const char* const beyond_extended[] = {
      "1.19e4932",
      "2e4932",
      "1e4933",
      "-1e4933",
      "0.00012e4937",
      "1.18973149535723176502126385304e4932",
      "1.1897314953572317650212638530309702051690633223e4932",
      "-118973149535723176502126385303097020516906332230e4885",
  };
  for (const char* text : beyond_extended) {
    EXPECT_TRUE(ThrowsError<ConversionError>([&] { ReadNumber(text); }, NotANumber(text))) << text;
  }
}

// The largest extended value, (2^64 - 1) x 2^16320, written out the slow way: decimal digits
// doubled sixteen times at once.
std::string LargestExtendedDigits() {
  std::string digits = "18446744073709551615";
  for (int doubled = 0; doubled < 16320; doubled += 16) {
    unsigned carry = 0;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
      const unsigned scaled = static_cast<unsigned>(*digit - '0') * 65536U + carry;
      *digit = static_cast<char>('0' + scaled % 10);
      carry = scaled / 10;
    }
    for (; carry != 0; carry /= 10) digits.insert(0, 1, static_cast<char>('0' + carry % 10));
  }
  return digits;
}

// The largest extended value itself still overflows; anything above it is not a number.
TEST(ReadNumber, LargestExtendedValueIsComparedInFull) {
  const std::string largest = LargestExtendedDigits();
  ASSERT_EQ(largest.size(), 4933U);
  for (const std::string& text :
       {largest, "-" + largest, largest + ".000", "0." + largest + "e4933"}) {
    EXPECT_TRUE(ThrowsError<OverflowError>([&] { ReadNumber(text); }, "Floating point overflow"))
        << text.substr(0, 40);
  }
  for (const std::string& text :
       {largest + ".001", largest + "0001e-4", "-0." + largest + "1e4933"}) {
    EXPECT_TRUE(ThrowsError<ConversionError>([&] { ReadNumber(text); }, NotANumber(text)))
        << text.substr(0, 40);
  }
}

// Exponent digits are read until the exponent reaches 500; one more digit is not part of a number.
TEST(ReadNumber, ExponentDigitsStopAtFiveHundred) {
  EXPECT_TRUE(ThrowsError<OverflowError>([] { ReadNumber("1e499"); }, "Floating point overflow"));
  EXPECT_TRUE(ThrowsError<ConversionError>([] { ReadNumber("1e5000"); }, NotANumber("1e5000")));
  EXPECT_EQ(ReadNumber("1e-499"), 0.0);
  EXPECT_TRUE(ThrowsError<ConversionError>([] { ReadNumber("1e-5000"); }, NotANumber("1e-5000")));
  EXPECT_EQ(ReadNumber("1e-0000000000000000049"), 1e-49);
}

// Text form -> read -> text form is stable for every finite Double.
TEST(ReadNumber, FormattedValuesReadBackToTheSameText) {
  std::mt19937_64 random(20261215);
  for (int i = 0; i < testing::SweepRounds(20000, 200000); ++i) {
    const double value = DoubleFromBits(random());
    if (!std::isfinite(value)) continue;
    const std::string text = FormatNumber(value);
    double again = 0;
    try {
      again = ReadNumber(text);
    } catch (const OverflowError&) {
      // 15 digits of a value next to the largest Double can round above it.
      EXPECT_GT(std::fabs(value), 1.7976931348623e308) << text;
      continue;
    }
    ASSERT_EQ(FormatNumber(again), text) << value;
  }
}

// The leading decimal is the field a row reader cuts off at the separator: its length and value
// must be those of ReadNumber on that decimal alone, and anything else must be left to ReadNumber.
TEST(ReadLeadingDecimal, ReadsThePlainDecimalAtTheStart) {
  const struct {
    std::string_view text;
    std::size_t length;
    double value;
  } cases[] = {
      {"-562.7241,12", 9, -562.7241},
      {"279.0", 5, 279},
      {"5.,", 2, 5},
      {".5", 2, 0.5},
      {"-0", 2, -0.0},
      {"0.000", 5, 0},
      {"00012.50,x", 8, 12.5},
      {"1e5", 1, 1},
      {"1.2.3", 3, 1.2},
      {"9007199254740992", 16, 9007199254740992.0},
      {"0.0000000000000000000001", 24, 1e-22},
      {"9007199254740993,1", 16, 9007199254740992.0},
      {"12345678901234567890", 20, 12345678901234567890.0},
      {"-204.29533645397993", 19, -204.29533645397993},
      {"0.00000000000000000012345678901234567", 37, 1.2345678901234567e-19},
  };
  for (const auto& c : cases) {
    double value = 7;
    EXPECT_EQ(ReadLeadingDecimal(c.text, value), c.length) << c.text;
    ExpectSameDouble(value, c.value, std::string(c.text));
  }
}

TEST(ReadLeadingDecimal, LeavesAnyOtherStartToReadNumber) {
  const std::string beyond_double = "1" + std::string(400, '0');
  const std::string below_double = "0." + std::string(400, '0') + "1";
  const std::string subnormal = "0." + std::string(310, '0') + "1";
  const std::string texts[] = {"",   ".",  "-",   "-.",          ".e5",        "+1",
                               " 1", "e5", "x,1", beyond_double, below_double, subnormal};
  for (const std::string& text : texts) {
    double value = 7;
    EXPECT_EQ(ReadLeadingDecimal(text, value), 0U) << text;
    EXPECT_EQ(value, 7) << text;
  }
}

}  // namespace
}  // namespace batchcalc
