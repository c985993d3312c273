#include "calc/number_text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "calc/double_bits.h"
#include "calc/number_reading.h"
#include "tests/support/reference_number_text.h"
#include "tests/support/sweep.h"

namespace batchcalc {
namespace {

struct FormatCase {
  double value;
  const char* text;
};

// The documented examples of the number text form.
TEST(FormatNumber, DocumentedExamples) {
  const FormatCase cases[] = {
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {0.000015, "1.5E-5"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1234567890123456.0, "1.23456789012346E15"},
      {DBL_MAX, "1.79769313486232E308"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(FormatNumber, ZeroAndSign) {
  EXPECT_EQ(FormatNumber(0.0), "0");
  EXPECT_EQ(FormatNumber(-0.0), "0");
  EXPECT_EQ(FormatNumber(-1.5), "-1.5");
  EXPECT_EQ(FormatNumber(-1e-5), "-1E-5");
  EXPECT_EQ(FormatNumber(-2.0 / 3), "-0.666666666666667");
}

// Fixed notation covers 0.d x 10^-3 up to 0.d x 10^15; "E" notation outside.
TEST(FormatNumber, FixedAndScientificBoundaries) {
  const FormatCase cases[] = {
      {999999999999999.0, "999999999999999"},
      {100000000000000.0, "100000000000000"},
      {1e16, "1E16"},
      {1.5e15, "1.5E15"},
      {0.001, "0.001"},
      {0.00012345, "0.00012345"},
      {0.000099, "9.9E-5"},
      {1e100, "1E100"},
      {1.25e-100, "1.25E-100"},
      {123.456, "123.456"},
      {1, "1"},
      {10, "10"},
      {1200, "1200"},
      {5e-324, "4.94065645841247E-324"},
      {DBL_MIN, "2.2250738585072E-308"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

// The 16th digit rounds away from zero, after the value was first rounded to 18 digits.
TEST(FormatNumber, SixteenthDigitRounding) {
  const FormatCase cases[] = {
      {0.12345678901234551, "0.123456789012346"},
      {-0.12345678901234551, "-0.123456789012346"},
      {0.1234567890123455, "0.123456789012345"},
      // 1.35599721025955499969... is 1.35599721025955500 at 18 digits, so its 16th digit is 5.
      {1.355997210259555, "1.35599721025956"},
      {999999999999999.5, "1E15"},
      {9999999999999994.0, "9.99999999999999E15"},
      {0.9999999999999996, "1"},
      {0.30000000000000004, "0.3"},
      {1.0000000000000002, "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(AppendNumberPositional, WritesTheSameDigitsWithoutExponent) {
  const FormatCase cases[] = {
      {1e20, "100000000000000000000"},
      {1.5e-5, "0.000015"},
      {-1.5e-5, "-0.000015"},
      {1.23456789012346e16, "12345678901234600"},
      {0.25, "0.25"},
      {0.0, "0"},
      {-0.0, "0"},
  };
  for (const auto& c : cases) {
    std::string text;
    AppendNumberPositional(c.value, text);
    EXPECT_EQ(text, c.text) << c.value;
  }
  std::string largest;
  AppendNumberPositional(DBL_MAX, largest);
  EXPECT_EQ(largest, "179769313486232" + std::string(294, '0'));
}

// Rounding to a fixed number of decimals works on the 15-digit text, half away from zero, so the
// binary value of 1.005 (1.00499999999999989...) still gives 1.01, as a person writes it.
TEST(AppendNumberDecimals, RoundsTheTextHalfAwayFromZero) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      // Half-way cases that the binary value puts below the half.
      {1.005, 2, "1.01"},
      {2.675, 2, "2.68"},
      {1.015, 2, "1.02"},
      {0.125, 2, "0.13"},
      {2.5, 0, "3"},
      {0.5, 0, "1"},
      {1.45, 1, "1.5"},
      // Negative numbers round away from zero too; none gives "-0".
      {-1.005, 2, "-1.01"},
      {-2.5, 0, "-3"},
      {-0.5, 0, "-1"},
      {-0.4, 0, "0"},
      {-0.001, 2, "0.00"},
      {-0.005, 2, "-0.01"},
      {-0.0, 2, "0.00"},
      // Below the half, and carries through nines.
      {1.004, 2, "1.00"},
      {999.995, 2, "1000.00"},
      {-9.95, 1, "-10.0"},
      {0.0, 0, "0"},
      // Filled with zeros up to N digits.
      {3.0, 2, "3.00"},
      {0.1, 3, "0.100"},
      {262.0, 0, "262"},
      // Results that the plain form writes in E notation come in fixed notation.
      {1e20, 2, "100000000000000000000.00"},
      {-1e20, 0, "-100000000000000000000"},
      {1.5e-5, 2, "0.00"},
      {1.5e-5, 5, "0.00002"},
      {1.5e-5, 6, "0.000015"},
      {-1.5e-5, 5, "-0.00002"},
      {1.23456789012346e16, 1, "12345678901234600.0"},
      // N = 15: the digits of the 15-digit text, then zeros.
      {1.0 / 3, 15, "0.333333333333333"},
      {2.0 / 3, 15, "0.666666666666667"},
      {1.005, 15, "1.005000000000000"},
      {1e-16, 15, "0.000000000000000"},
      {5e-16, 15, "0.000000000000001"},
      {-5e-16, 15, "-0.000000000000001"},
      {123456789012345.0, 15, "123456789012345.000000000000000"},
      {1.0 / 3, 0, "0"},
      {2.0 / 3, 0, "1"},
  };
  for (const auto& c : cases) {
    std::string text = "x";
    AppendNumberDecimals(c.value, c.decimals, text);
    EXPECT_EQ(text, std::string("x") + c.text) << c.value << " with " << c.decimals;
  }
  std::string largest;
  AppendNumberDecimals(DBL_MAX, 2, largest);
  EXPECT_EQ(largest, "179769313486232" + std::string(294, '0') + ".00");
}

// Random magnitudes across the whole range and thick around powers of ten and digit boundaries.
TEST(FormatNumber, AgreesWithLibraryRounding) {
  std::mt19937_64 random(15);
  std::uniform_real_distribution<double> exponent(-6, 20);
  for (int i = 0; i < testing::SweepRounds(30000, 300000); ++i) {
    double value = 0;
    switch (i % 3) {
      case 0:
        value = std::pow(10.0, exponent(random));
        break;
      case 1:
        value = DoubleFromBits(random() >> 1);
        break;
      default:
        value = std::nextafter(std::pow(10.0, static_cast<int>(exponent(random))),
                               (i & 4) ? 0.0 : 1e300);
        break;
    }
    if (!std::isfinite(value) || value == 0) continue;
    ASSERT_EQ(testing::DigitsOf(FormatNumber(value)), testing::ReferenceDigits(value)) << value;
  }
}

// Wherever it answers, the computed value is bit for bit what reading the text back gives.
TEST(ReadBackExactly, AgreesWithReadingTheTextBack) {
  const struct {
    double value;
    double read_back;
  } cases[] = {
      {204.29533645397993, 204.29533645398},
      {-1.0 / 3, -0.333333333333333},
      {12345678901234567890.0, 12345678901234600000.0},
      {2.5, 2.5},
      {1e-3 / 3, 0.000333333333333333},
  };
  for (const auto& c : cases) {
    double read_back = 0;
    ASSERT_TRUE(ReadBackExactly(c.value, read_back)) << c.value;
    EXPECT_EQ(DoubleBits(read_back), DoubleBits(c.read_back)) << c.value;
  }
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> exponent(-12, 25);
  const int rounds = testing::SweepRounds(20000, 200000);
  int answered = 0;
  for (int i = 0; i < rounds; ++i) {
    const double value = (i % 2 ? -1 : 1) * std::pow(10.0, exponent(random));
    double read_back = 0;
    if (!ReadBackExactly(value, read_back)) continue;
    ++answered;
    ASSERT_EQ(DoubleBits(read_back), DoubleBits(ReadNumber(FormatNumber(value)))) << value;
  }
  EXPECT_GT(answered, rounds / 2);
  double untouched = 7;
  for (const double value : {0.0, -0.0, 1e300, 5e-324}) {
    EXPECT_FALSE(ReadBackExactly(value, untouched)) << value;
  }
  EXPECT_EQ(untouched, 7);
}

#if defined(__cpp_lib_to_chars)
// A target whose standard library cannot print with a precision takes the digits of the
// magnitudes outside 10^-4 to 10^18 from {fmt}: they must be the standard library's digits.
TEST(FormatNumber, FmtPrintsTheStandardLibrarysDigits) {
  std::mt19937_64 random(4932);
  for (int i = 0; i < testing::SweepRounds(10000, 100000); ++i) {
    const double value = DoubleFromBits(random() >> 1);
    if (!std::isfinite(value) || value == 0) continue;
    char expected[40];
    char* const expected_end = std::to_chars(expected, expected + sizeof expected, value,
                                             std::chars_format::scientific, 17)
                                   .ptr;
    char actual[40];
    char* const actual_end = fmt::format_to_n(actual, sizeof actual, "{:.17e}", value).out;
    ASSERT_EQ(std::string(actual, actual_end), std::string(expected, expected_end));
  }
}
#endif

// The room is exactly kNumberTextRoom bytes of their own on the heap, so that a sanitizer sees any
// byte written past it: the longest texts of each form, and those whose digit copies reach
// furthest.
TEST(WriteNumber, WritesTheTextFormWithinItsRoom) {
  for (const double value :
       {-12345678901234.5, -1.23456789012345e-300, -0.000123456789012345, -123456789012345.0,
        -1.5e15, 4.9e-324, -1.7976931348623157e308, 0.0, -0.0, 1.0 / 3}) {
    const auto room = std::make_unique<char[]>(kNumberTextRoom);
    char* const end = WriteNumber(value, room.get());
    EXPECT_EQ(std::string(room.get(), end), FormatNumber(value)) << value;
  }
}

TEST(AppendNumber, AppendsToWhatIsThere) {
  std::string text = "x=";
  AppendNumber(2.5, text);
  EXPECT_EQ(text, "x=2.5");
}

}  // namespace
}  // namespace batchcalc
