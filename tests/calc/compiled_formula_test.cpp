#include "calc/compiled_formula.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "calc/formula.h"
#include "calc/number_text.h"

namespace batchcalc {
namespace {

// A row's line, or the error that ends it.
template <typename Evaluate>
std::string Outcome(Evaluate&& evaluate) {
  try {
    return FormatNumber(evaluate());
  } catch (const CalcError& error) {
    return std::string("error: ") + error.what();
  }
}

struct PlanningCase {
  const char* formula;
  bool planned;
};

// A formula is planned only where every row's value, negative ones included, enters its text as
// one operand; the others take the text path. Either way a row gets what its own text gives.
TEST(CompiledFormula, PlannedOnlyWhereEveryValueIsOneOperand) {
  const PlanningCase cases[] = {
      {"A+2*(B+3*C)", true},
      {"-A", true},
      {"B-A", true},
      {"2A", true},
      {"A/B-C/A", true},
      {"((A))*(-B)", true},
      {"Ａ+ｂ", true},
      // The digits of a value run into the number beside it.
      {"2 A", false},
      {"AB", false},
      {"A.5", false},
      // The step before a negative value's group takes the group's 0 first: "(2*)(0-3)".
      {"(2*)A", false},
      {"(2-)A*B", false},
      // More operators than operands before a letter: the group's minus stands between its
      // digits and the next number, "(1)+-(0-3)(2)".
      {"(1)+-A(2)", false},
      {"(1)(2)+-A", true},
      {"A+", false},
      {"", false},
  };
  const std::vector<std::vector<double>> rows = {
      {12, 23, 34}, {-3, 5, -0.5}, {4, 0, 1}, {-1e308, 1e308, -2}, {-0.0, -7, 3}, {-3}, {}};
  for (const auto& c : cases) {
    CompiledFormula compiled(c.formula);
    EXPECT_EQ(compiled.Planned(), c.planned) << c.formula;
    for (const std::vector<double>& row : rows) {
      for (const std::uint32_t short_values : {0U, ~0U}) {
        EXPECT_EQ(Outcome([&] { return compiled.Evaluate(row, short_values); }),
                  Outcome([&] { return EvaluateFormula(row, c.formula); }))
            << c.formula << " with " << row.size() << " values, first "
            << (row.empty() ? 0 : row[0]);
      }
    }
  }
}

// A step that overflows or divides by zero ends the row with that step's error, also where a later
// step would make its infinite result finite again (1 / infinity is 0) or not a number; the first
// failing step names the error.
TEST(CompiledFormula, AFailedStepEndsTheRowWhateverFollows) {
  const struct {
    const char* formula;
    std::vector<double> row;
  } cases[] = {
      {"1/(A*B)", {1e200, 1e200}},     {"1/(A/B)", {1, 0}},         {"(A/B)*0", {0, 0}},
      {"(A*B)-(A*B)", {-1e300, 1e10}}, {"(A/B)+(A*A)", {1e300, 0}}, {"(A*A)+(B/C)", {1e300, 1, 0}},
  };
  for (const auto& c : cases) {
    CompiledFormula compiled(c.formula);
    ASSERT_TRUE(compiled.Planned()) << c.formula;
    const std::string expected = Outcome([&] { return EvaluateFormula(c.row, c.formula); });
    EXPECT_TRUE(expected.starts_with("error: ")) << c.formula << ": " << expected;
    EXPECT_EQ(Outcome([&] { return compiled.Evaluate(c.row, ~0U); }), expected) << c.formula;
    // The next row, without a failing step, gets its value: the failed one left nothing behind.
    const std::vector<double> ones(c.row.size(), 1);
    EXPECT_EQ(Outcome([&] { return compiled.Evaluate(ones, ~0U); }),
              Outcome([&] { return EvaluateFormula(ones, c.formula); }))
        << c.formula;
  }
}

// A row that fails is told without an exception, and the message made for it when asked is the one
// its own text throws. Checks that fail whatever the values (brackets; the operator count where
// every letter stands alone) fail every row with a value for each letter, each message quoting
// that row's text; where a value runs into the digits beside it, its sign decides: "2 A+" is 5 for
// A = -3, its text "2(-3)+", and an operator too many for A = 3.
TEST(CompiledFormula, AFailedRowGivesItsOwnMessageWhenAsked) {
  const char* const formulas[] = {"A+B+", "(A+B",   "A)+(B", "+A",    "A/(B-B)",
                                  "A+Z",  "C+D",    "2 A+B", "2 A",   "2 A+",
                                  "A.B",  "1..2+A", "(1+)A", "A*B*C", ""};
  const struct {
    std::vector<double> values;
    std::uint32_t short_values;
  } rows[] = {
      {{12, 23, 34}, ~0U},
      {{-3, 5, -0.5}, ~0U},
      {{4, 0, 1}, ~0U},
      {{1.5, 2, 3}, ~0U},
      {{-1e308, 1e308, -2}, 0U},
      {{-0.0, -7, 3}, ~0U},
      {{-3}, ~0U},
      {{}, 0U},
      // Cut to 15 digits, the largest Double reads back beyond the Double range.
      {{1.7976931348623157e308, 1, 2}, 0U},
  };
  for (const char* formula : formulas) {
    CompiledFormula compiled(formula);
    for (const auto& row : rows) {
      double result = 0;
      const std::string got = compiled.TryEvaluate(row.values, row.short_values, result)
                                  ? FormatNumber(result)
                                  : "error: " + compiled.ErrorMessage(row.values, row.short_values);
      EXPECT_EQ(got, Outcome([&] { return EvaluateFormula(row.values, formula); }))
          << formula << " with " << row.values.size() << " values, first "
          << (row.values.empty() ? 0 : row.values[0]);
    }
  }
}

}  // namespace
}  // namespace batchcalc
