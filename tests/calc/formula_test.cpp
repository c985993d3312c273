#include "calc/formula.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "tests/support/expect_error.h"
#include "tests/support/reference_evaluator.h"

namespace batchcalc {
namespace {

struct SubstitutionCase {
  const char* formula;
  const char* text;
};

// With A = 12, B = 23, C = 34, as in the window's usage text.
TEST(SubstituteVariables, LettersDigitsAndRemovedCharacters) {
  const std::vector<double> values = {12, 23, 34};
  // A times sign is added only where a digit stands directly before a letter, so a blank, comma or
  // dot between them leaves the digits to join: "2 A" gives 212. In "1A2" the digit before A
  // yields "1*", while the one after it runs into 12 and makes 122.
  const SubstitutionCase cases[] = {
      {"2A", "2*12"},       {"2a", "2*12"},
      {"2 A", "212"},       {"2,A", "212"},
      {"2.A", "2.12"},      {"1A2", "1*122"},
      {"AB", "1223"},       {"A2", "122"},
      {"2AB", "2*1223"},    {"2(A)", "2(12)"},
      {"(A)B", "(12)23"},   {"A+2*(B+3*C)", "12+2*(23+3*34)"},
      {"C", "34"},          {"", ""},
      {"   ", ""},          {"a+b-c", "12+23-34"},
      {"A的值+B", "12+23"}, {"A^2", "122"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SubstituteVariables(values, c.formula), c.text) << c.formula;
}

// Full-width brackets, digits, letters and the ideographic space count as their ASCII forms.
TEST(SubstituteVariables, FullWidthFormsFoldToAscii) {
  const std::vector<double> values = {12, 23, 34};
  const SubstitutionCase cases[] = {
      {"2*（A+B）", "2*(12+23)"},
      {"Ａ+B", "12+23"},
      {"ａ+ｂ", "12+23"},
      {"A+2*（B+3*C）", "12+2*(23+3*34)"},
      {"２Ａ", "2*12"},
      {"A＋B－C＊２／１", "12+23-34*2/1"},
      {"2　A", "212"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SubstituteVariables(values, c.formula), c.text) << c.formula;
  EXPECT_EQ(EvaluateFormula(values, "A+2*（B+3*C）"), 262);
}

// Regression: × ÷ − from a Chinese keyboard were removed, so "A×B" over 1,2 gave 12.
TEST(SubstituteVariables, MultiplicationDivisionAndMinusSignsFoldToOperators) {
  const std::vector<double> values = {1, 2};
  const SubstitutionCase cases[] = {
      {"A×B", "1*2"},
      {"A÷B", "1/2"},
      {"A−B", "1-2"},
      {"−A×（B÷2）", "-1*(2/2)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SubstituteVariables(values, c.formula), c.text) << c.formula;
  EXPECT_EQ(EvaluateFormula(values, "A×B"), 2);
  EXPECT_EQ(EvaluateFormula(values, "A÷B"), 0.5);
  EXPECT_EQ(EvaluateFormula(values, "A−B"), -1);
}

// Regression: the full stop of a Chinese input method, 。, was removed, so "A*1。5" over 2 gave 30.
// It is the point, in the full-width form too, for the product and for the tests' reference.
TEST(SubstituteVariables, IdeographicFullStopIsThePoint) {
  const std::vector<double> values = {2};
  const SubstitutionCase cases[] = {
      {"A*1。5", "2*1.5"}, {"A*1．5", "2*1.5"}, {"。5A", ".5*2"}, {"1。。5", "1..5"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SubstituteVariables(values, c.formula), c.text) << c.formula;
    EXPECT_EQ(testing::ReferenceSubstitute(values.data(), values.size(), c.formula), c.text)
        << c.formula;
  }
  EXPECT_EQ(EvaluateFormula(values, "A*1。5"), 3);
}

// What a formula loses when it is computed, as the tool tells it: every character that is neither
// arithmetic nor a letter once folded, blanks and a spreadsheet's leading "=" aside.
TEST(LeftOutCharacters, EachDroppedCharacterOnceAsWritten) {
  using Characters = std::vector<std::string>;
  const struct {
    const char* formula;
    Characters left_out;
  } cases[] = {
      {"A+2*(B+3*C)", {}},
      {"A^2", {"^"}},
      {"A%", {"%"}},
      {"[A]^2", {"[", "]", "^"}},
      {"A的值+B的", {"的", "值"}},
      {"=A+B", {}},
      {" \t=A+B", {}},
      {"==A", {"="}},
      {"A=B", {"="}},
      {"2 A\t+　B", {}},
      {"（Ａ＋ｂ）×２−１÷C", {}},
      {"A*1。5", {}},
      {"A，B", {"，"}},
      {"x^y", {"^"}},
      // A sign cut off at the end of the text is one stray character.
      {"A\xE2\x88", {"\xE2\x88"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(LeftOutCharacters(c.formula), c.left_out) << c.formula;
}

// A negative value is written in brackets, so it stays one operand after any operator.
TEST(SubstituteVariables, NegativeValuesInBrackets) {
  const std::vector<double> values = {-3, 23, -0.0};
  // Without brackets the text would be "2*-3", which fails the operator count. Inside them the
  // minus gets a leading zero, so the evaluator works out 2*(0-3).
  EXPECT_EQ(SubstituteVariables(values, "2A"), "2*(-3)");
  EXPECT_EQ(SubstituteVariables(values, "B-A"), "23-(-3)");
  EXPECT_EQ(SubstituteVariables(values, "-A"), "-(-3)");
  // Negative zero is written as a plain 0, with neither sign nor brackets.
  EXPECT_EQ(SubstituteVariables(values, "C"), "0");
  EXPECT_EQ(EvaluateFormula(values, "2A"), -6);
  EXPECT_EQ(EvaluateFormula(values, "B-A"), 26);
  EXPECT_EQ(EvaluateFormula(values, "-A"), 3);
  EXPECT_EQ(EvaluateFormula(values, "A*A"), 9);
}

// Values whose text form has an exponent are written out in full, with the same digits.
TEST(SubstituteVariables, ValuesWithExponentWrittenPositionally) {
  const std::vector<double> values = {1e20, 1.5e-5, -2.5e-7, 0.12345678901234567};
  EXPECT_EQ(SubstituteVariables(values, "A"), "100000000000000000000");
  EXPECT_EQ(SubstituteVariables(values, "B"), "0.000015");
  EXPECT_EQ(SubstituteVariables(values, "C"), "(-0.00000025)");
  // The text carries 15 significant digits, so the last digits of the stored value are rounded
  // away: ...4567 becomes ...46.
  EXPECT_EQ(SubstituteVariables(values, "D"), "0.123456789012346");
  EXPECT_EQ(EvaluateFormula(values, "A*2"), 2e20);
  EXPECT_EQ(EvaluateFormula(values, "B"), 1.5e-5);
  EXPECT_EQ(EvaluateFormula(values, "C"), -2.5e-7);
}

// The position in the formula decides, not the alphabet: "Z+A+D" over three values names D,
// although Z has no value either. A lower-case letter is reported in upper case.
TEST(SubstituteVariables, LetterWithoutValueNamesTheRightmost) {
  const struct {
    std::vector<double> values;
    const char* formula;
    const char* message;
  } cases[] = {
      {{12, 23, 34}, "D", "表达式含有未知参数D"},
      {{12, 23, 34}, "d+e", "表达式含有未知参数E"},
      {{12, 23, 34}, "Z+A+D", "表达式含有未知参数D"},
      {{5}, "B", "表达式含有未知参数B"},
      {{}, "A", "表达式含有未知参数A"},
      {{1, 2, 3, 4}, "1E5", "表达式含有未知参数E"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(testing::ThrowsError<FormulaError>(
        [&] { SubstituteVariables(c.values, c.formula); }, c.message))
        << c.formula;
  }
}

TEST(EvaluateFormula, RowsAndFormulas) {
  // E is the fifth letter here, not an exponent mark: with E = 5 the text is "1*55".
  EXPECT_EQ(EvaluateFormula(std::vector<double>{1, 2, 3, 4, 5}, "1E5"), 55);
  EXPECT_EQ(EvaluateFormula(std::vector<double>{}, "1+2"), 3);
  std::vector<double> wide(30);
  // Each value equals its letter's place in the alphabet, so Z must read 26; the four values after
  // it have no letter and do no harm.
  for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<double>(i + 1);
  EXPECT_EQ(EvaluateFormula(wide, "Z"), 26);
  EXPECT_TRUE(testing::ThrowsError<FormulaError>(
      [] { EvaluateFormula(std::vector<double>{1}, ""); }, kOperatorCountMessage));
}

// Random formulas over random rows: the one-pass substitution matches the right-to-left one.
TEST(SubstituteVariables, AgreesWithRightToLeftInsertion) {
  // The fixed seed repeats the same sequence on each run, so a failing formula can be reproduced.
  std::mt19937 random(11);
  const std::string pieces[] = {"A", "b", "C", "D", "1", "2",  ".",  "(",  ")", "+",
                                "-", "*", "/", " ", ",", "（", "Ｂ", "２", "x", "é"};
  const double row_values[] = {12, -3, 0.5, 1e20, -1.5e-5, 0, 123456789.123456789};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<std::size_t> value(0, std::size(row_values) - 1);
  std::uniform_int_distribution<int> length(0, 12);
  // Rows of zero to four values leave some of the letters A to D without one, so the error path is
  // compared too.
  std::uniform_int_distribution<std::size_t> count(0, 4);
  for (int i = 0; i < 20000; ++i) {
    std::string formula;
    for (int n = length(random); n > 0; --n) formula += pieces[piece(random)];
    std::vector<double> values(count(random));
    for (double& v : values) v = row_values[value(random)];
    // Each string ends up with either the substituted text or the error message, so a side that
    // throws alone also shows as a mismatch.
    std::string expected, actual;
    try {
      expected = testing::ReferenceSubstitute(values.data(), values.size(), formula);
    } catch (const CalcError& error) {
      expected = error.what();
    }
    try {
      actual = SubstituteVariables(values, formula);
    } catch (const CalcError& error) {
      actual = error.what();
    }
    ASSERT_EQ(actual, expected) << formula;
  }
}

}  // namespace
}  // namespace batchcalc
