#include "calc/expression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "calc/double_bits.h"
#include "calc/errors.h"
#include "tests/support/expect_error.h"
#include "tests/support/reference_evaluator.h"
#include "tests/support/sweep.h"

namespace batchcalc {
namespace {

struct ValueCase {
  const char* text;
  double value;
};

struct ErrorCase {
  std::string text;
  std::string message;
};

template <std::size_t N>
void ExpectErrors(const ErrorCase (&cases)[N]) {
  for (const auto& c : cases) {
    EXPECT_TRUE(testing::ThrowsError<CalcError>([&] { EvaluateExpression(c.text); }, c.message))
        << c.text;
  }
}

TEST(EvaluateExpression, PrecedenceBracketsAndUnaryMinus) {
  const ValueCase cases[] = {
      {"12+2*(23+3*34)", 262},
      {"2+3*4", 14},
      {"1-2*3+4", -1},
      {"2-3-4", -5},
      {"8/2/2", 2},
      {"8/2*2", 8},
      {"((1+3/2)*7)", 17.5},
      {"(8/2/((1+1))/2)", 1},
      {"(10-(2+3)-1)", 4},
      {"(2*(1+1)-3)", 1},
      {"1+((2+3)+4)", 10},
      {"5", 5},
      {"(5)", 5},
      {"((5))", 5},
      {"-5+2", -3},
      {"-(-3)", 3},
      {"2*(-3)", -6},
      {" 1 000 + 2 ", 1002},
      {"2*12+23", 47},
      {"1223", 1223},
      {"0/5", 0},
      {"0.1+0.2", 0.30000000000000004},
      {"1/3", 1.0 / 3},
      {".", 0},
      {"5.+.5", 5.5},
      {"2*(()3)", 6},
  };
  for (const auto& c : cases) EXPECT_EQ(EvaluateExpression(c.text), c.value) << c.text;
}

// Operands are bound by the operators in order: a number may stand on either side of a bracket.
TEST(EvaluateExpression, OnlyTheOrderOfOperatorsAndNumbersCounts) {
  EXPECT_EQ(EvaluateExpression("(1+)2"), 3);
  EXPECT_EQ(EvaluateExpression("1(+2)"), 3);
  EXPECT_EQ(EvaluateExpression("(1+2*)3"), 7);
  EXPECT_EQ(EvaluateExpression("(1+2)(*3)"), 9);
}

TEST(EvaluateExpression, ErrorsCarryTheCleanedText) {
  const ErrorCase cases[] = {
      {"2*-3", "运算符过多或过少2*-3"},
      {"23--3", "运算符过多或过少23--3"},
      {"--3", "运算符过多或过少0--3"},
      {"+23", "运算符过多或过少+23"},
      {"2(12)", "运算符过多或过少2(12)"},
      {"()", "运算符过多或过少()"},
      {"(1+)", "运算符过多或过少(1+)"},
      {"", "运算符过多或过少"},
      {"abc", "运算符过多或过少"},
      {"1 + 2 +", "运算符过多或过少1+2+"},
      {"(1+2", "表达式中括号不匹配(1+2"},
      {")1+2(", "表达式中括号不匹配)1+2("},
      {"(-", "表达式中括号不匹配(0-"},
      {"1/(2-2)", "被0除错误"},
      {"1/((0-1)*0)", "被0除错误"},
      {"1..2", "'1..2' is not a valid floating point value"},
      {"1.2.3+4", "'1.2.3' is not a valid floating point value"},
      {"1" + std::string(200, '0') + "*1" + std::string(200, '0'), "Floating point overflow"},
      {"1" + std::string(400, '0'), "Floating point overflow"},
      {"1/(0." + std::string(199, '0') + "1*0." + std::string(199, '0') + "1)", "被0除错误"},
  };
  ExpectErrors(cases);
}

// Checks run in order: brackets, operator count, numbers from the left, then the operations.
TEST(EvaluateExpression, FirstFailureWins) {
  const ErrorCase cases[] = {
      {"(1..2", "表达式中括号不匹配(1..2"},
      {"1..2+", "运算符过多或过少1..2+"},
      {"1/0+1..2", "'1..2' is not a valid floating point value"},
      {"1/0+1" + std::string(400, '0'), "Floating point overflow"},
      // The bracket group is finished before the division outside it.
      {"1/0+(1" + std::string(200, '0') + "*1" + std::string(200, '0') + ")",
       "Floating point overflow"},
      // At the top level "*" and "/" go first, from the left.
      {"1" + std::string(200, '0') + "*1" + std::string(200, '0') + "+1/0",
       "Floating point overflow"},
      {"1/0+1" + std::string(200, '0') + "*1" + std::string(200, '0'), "被0除错误"},
  };
  ExpectErrors(cases);
}

TEST(FindOperator, FirstMultiplicativeElseFirst) {
  EXPECT_EQ(testing::FindOperator("+-*/", 0, 3), 2);
  EXPECT_EQ(testing::FindOperator("+-*/", 3, 3), 3);
  EXPECT_EQ(testing::FindOperator("+-+-", 1, 3), 1);
  EXPECT_EQ(testing::FindOperator("(+*)", 1, 1), 1);
  EXPECT_EQ(testing::FindOperator("+-", 1, 0), testing::kNoOperator);
}

TEST(CountBinaryOperators, SkipsBrackets) {
  EXPECT_EQ(testing::CountBinaryOperators("(+(*)-)", 6), 3);
  EXPECT_EQ(testing::CountBinaryOperators("(+(*)-)", 3), 2);
  EXPECT_EQ(testing::CountBinaryOperators("+", -1), 0);
}

// Long and deeply nested texts take time linear in their length and no deep recursion.
TEST(EvaluateExpression, LongAndDeepTexts) {
  std::string sum = "1";
  for (int i = 0; i < 200000; ++i) sum += "+1";
  EXPECT_EQ(EvaluateExpression(sum), 200001);

  const std::string deep = std::string(100000, '(') + "2" + std::string(100000, ')');
  EXPECT_EQ(EvaluateExpression(deep), 2);

  std::string nested = std::string(100000, '(') + "1";
  for (int i = 0; i < 100000; ++i) nested += "*1)";
  EXPECT_EQ(EvaluateExpression(nested), 1);
}

// Random texts made of numbers, operators and brackets: the production evaluator and the
// step-by-step one give the same Double, bit for bit, or the same message.
TEST(EvaluateExpression, AgreesWithStepByStepReduction) {
  std::mt19937 random(7);
  const std::string pieces[] = {"1", "2", "3", "0", "7.5", ".25", "1e", "10",   "0.1", "99999",
                                "+", "-", "*", "/", "(",   ")",   "(-", "1..2", " "};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 24);
  int values = 0;
  for (int i = 0; i < testing::SweepRounds(20000, 100000); ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
    std::string expected;
    std::string actual;
    try {
      expected = std::to_string(DoubleBits(testing::ReferenceEvaluateExpression(text)));
      ++values;
    } catch (const CalcError& error) {
      expected = error.what();
    }
    try {
      actual = std::to_string(DoubleBits(EvaluateExpression(text)));
    } catch (const CalcError& error) {
      actual = error.what();
    }
    ASSERT_EQ(actual, expected) << text;
  }
  // Most random texts fail a check; enough must get through to compare values.
  EXPECT_GT(values, 1000);
}

}  // namespace
}  // namespace batchcalc
