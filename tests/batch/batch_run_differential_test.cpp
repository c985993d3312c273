/*
 * Checks BatchRun against a reference evaluator that works on the formula's text. Each round draws
 * one formula, then ten rows; every row goes through CompiledRow and PlainRow, which put the
 * outcome into strings of the same shape, and the two must match. Error messages are compared as
 * well as results. All draws come from one generator, so adding or removing a draw shifts the
 * cases after it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/split.h"
#include "calc/errors.h"
#include "calc/number_reading.h"
#include "calc/number_text.h"
#include "calc/text.h"
#include "tests/support/reference_evaluator.h"
#include "tests/support/sweep.h"

namespace batchcalc {
namespace {

// Counts rows, not formulas: the test draws kRounds / 10 formulas with ten rows each.
constexpr int kRounds = testing::SweepRounds(60000, 3000000);

// One row the plain way: split, read, write the values into the formula as text, and reduce the
// text one operator at a time. Returns the output line, or the message that ends the run.
std::string PlainRow(const std::string& formula, const std::string& line) {
  const std::string_view row = Trim(line);
  if (row.empty()) return "";
  std::vector<double> values;
  try {
    // Every field is read before the formula is touched, so a bad field ends the run even if the
    // formula never uses its letter.
    for (const std::string_view field : SplitByChar(row, ',')) values.push_back(ReadNumber(field));
  } catch (const CalcError& error) {
    return std::string("ends: ") + error.what();
  }
  try {
    const std::string text = testing::ReferenceSubstitute(values.data(), values.size(), formula);
    return FormatNumber(testing::ReferenceEvaluateExpression(text));
  } catch (const CalcError& error) {
    return std::string("error: ") + error.what();
  }
}

// Names outcomes as PlainRow does: "ends: " for an exception, "error: " for a failed row, the bare
// result otherwise. A blank row leaves `out` empty, matching PlainRow's "".
std::string CompiledRow(BatchRun& run, const std::string& line) {
  std::string out;
  try {
    if (run.ComputeLine(line, out) == BatchRun::Row::kError) return "error: " + run.LastError();
  } catch (const CalcError& error) {
    return std::string("ends: ") + error.what();
  }
  return out;
}

// Joins one to ten fragments with no regard for grammar, so malformed formulas come up beside
// valid ones; several pieces are full-width forms.
std::string RandomFormula(std::mt19937& random) {
  static const std::string pieces[] = {"A",  "B",   "C",   "D",     "a",   "b",   "E",  "2",
                                       "3",  "0",   ".",   "1.5",   "+",   "-",   "*",  "/",
                                       "(",  ")",   "(-",  " ",     ",",   "（",  "）", "Ｂ",
                                       "２", "A+B", "2*A", "(A-B)", "A/B", "C*C", "x"};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(1, 10);
  std::string formula;
  for (int n = length(random); n > 0; --n) formula += pieces[piece(random)];
  return formula;
}

// The list mixes ordinary numbers with values at the edges of double, and ends with three that
// stop a run: 1e400, x and the empty field. Drawing nothing but empty fields gives a blank row, as
// no comma goes in while the row is empty.
std::string RandomRow(std::mt19937& random) {
  static const std::string fields[] = {"12",
                                       "-3",
                                       "0",
                                       "-0",
                                       "0.5",
                                       " 7 ",
                                       "1e20",
                                       "1.5e-5",
                                       "-2.5E-7",
                                       "123456789012345678",
                                       "0.12345678901234567",
                                       "-98765432109876543210",
                                       "1.7976931348623157e308",
                                       "1e-320",
                                       "4.9e-324",
                                       "1e308",
                                       "-1e308",
                                       "99999999999999.95",
                                       "0.1",
                                       "3",
                                       "1e400",
                                       "x",
                                       ""};
  std::uniform_int_distribution<std::size_t> field(0, std::size(fields) - 1);
  std::uniform_int_distribution<int> count(1, 5);
  std::string row;
  for (int n = count(random); n > 0; --n) {
    if (!row.empty()) row += ',';
    row += fields[field(random)];
  }
  return row;
}

// The planned evaluation of a run gives every row the same line, or the same error, as writing
// the values into the formula and reducing the text step by step.
TEST(BatchRun, PlannedRunsAgreeWithTextSubstitution) {
  std::mt19937 random(2026);
  int planned = 0;
  for (int round = 0; round < kRounds / 10; ++round) {
    const std::string formula = RandomFormula(random);
    // One run serves all ten rows, so anything a failed row left behind would show in the next.
    BatchRun run(formula);
    CompiledFormula compiled(formula);
    planned += compiled.Planned();
    for (int i = 0; i < 10; ++i) {
      const std::string line = RandomRow(random);
      ASSERT_EQ(CompiledRow(run, line), PlainRow(formula, line))
          << "formula " << formula << " row " << line;
    }
  }
  // Both kinds of formula must have been exercised.
  EXPECT_GT(planned, kRounds / 100);
  // Below the number of formulas drawn, so at least one was not planned; with kRounds at 60000 the
  // bounds are 600 and 6000.
  EXPECT_LT(planned, kRounds / 10);
}

}  // namespace
}  // namespace batchcalc
