// Formulas and rows far larger than anyone types: right results, clean errors, no deep recursion.
// Their time and memory figures come from bench/pathological.sh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "calc/errors.h"
#include "calc/formula.h"
#include "tests/support/expect_error.h"

namespace batchcalc {
namespace {

constexpr std::size_t kMillion = 1'000'000;

std::vector<double> OneToTwentySix() {
  std::vector<double> values;
  for (int i = 1; i <= 26; ++i) values.push_back(i);
  return values;
}

TEST(PathologicalFormula, MillionCharactersOfLetters) {
  const std::vector<double> values = OneToTwentySix();
  std::string formula = "A";
  double expected = 1;
  // Each pass adds two characters, so the formula stops at 999,999. The letters cycle through the
  // alphabet, i = 26 giving A again, and the expected sum is a whole number far below 2^53, so a
  // double holds it exactly and equality is a fair test.
  for (std::size_t i = 1; formula.size() + 2 <= kMillion; ++i) {
    formula += '+';
    formula += static_cast<char>('A' + i % 26);
    expected += values[i % 26];
  }
  EXPECT_EQ(EvaluateFormula(values, formula), expected);
}

TEST(PathologicalFormula, MillionCharactersOfNestedBrackets) {
  // A level costs four characters, "(B+" and its ")", so 250,000 levels and the A make 1,000,001.
  // Every level adds B = 2 to the innermost A = 1, giving 500,001.
  const std::size_t levels = kMillion / 4;
  std::string formula;
  for (std::size_t i = 0; i < levels; ++i) formula += "(B+";
  formula += 'A';
  formula.append(levels, ')');
  EXPECT_EQ(EvaluateFormula(OneToTwentySix(), formula), 2.0 * levels + 1);
}

// Letters side by side make one number of 100,000 digits, far beyond any range.
TEST(PathologicalFormula, HundredThousandLettersSideBySide) {
  const std::vector<double> values = {7};
  EXPECT_TRUE(testing::ThrowsError<ConversionError>(
      [&] { EvaluateFormula(values, std::string(100'000, 'A')); },
      "'" + std::string(100'000, '7') + "' is not a valid floating point value"));
}

// The loop writes 999,999 numbers, each followed by a comma, and last_field completes the million
// with no comma after it.
std::string MillionFieldRow(const std::string& last_field) {
  std::string row;
  for (std::size_t i = 1; i < kMillion; ++i) row += std::to_string(i) + ",";
  return row + last_field;
}

TEST(PathologicalRow, MillionFields) {
  BatchRun run("A+Z");
  std::string out;
  EXPECT_EQ(run.ComputeLine(MillionFieldRow("1000000"), out), BatchRun::Row::kValue);
  EXPECT_EQ(out, "27");
}

TEST(PathologicalRow, BadLastOfAMillionFieldsEndsTheRun) {
  // The formula names only A and Z, yet a bad field far past Z still throws, and out stays empty.
  BatchRun run("A+Z");
  std::string out;
  EXPECT_TRUE(
      testing::ThrowsError<ConversionError>([&] { run.ComputeLine(MillionFieldRow("x"), out); },
                                            "'x' is not a valid floating point value"));
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace batchcalc
