#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/full_stop.h"
#include "calc/errors.h"
#include "calc/number_text.h"
#include "tests/support/expect_error.h"

namespace batchcalc {
namespace {

using Lines = std::vector<std::string>;

// The output starts with a stale line, so every comparison also checks that RunBatch empties it
// first.
Lines RunLines(const Lines& input, std::string_view formula) {
  Lines output = {"left over from an earlier run"};
  RunBatch(input, formula, output);
  return output;
}

TEST(RunBatch, OneLinePerNonBlankRow) {
  EXPECT_EQ(RunLines({"1,2", "", "   ", "3,4"}, "A+B"), (Lines{"3", "7"}));
  EXPECT_EQ(RunLines({}, "A+B"), Lines{});
  EXPECT_EQ(RunLines({"", " \t", "\r"}, "A+B"), Lines{});
  EXPECT_EQ(RunLines({"  1,2\t"}, "A+B"), Lines{"3"});
  EXPECT_EQ(RunLines({"1,2\r"}, "A+B"), Lines{"3"});
  EXPECT_EQ(RunLines({"12, 23"}, "A+B"), Lines{"35"});
  EXPECT_EQ(RunLines({"5"}, "A*2"), Lines{"10"});
  // Full-width brackets group like ASCII ones: 12+2*(23+3*34) = 12+2*125 = 262.
  EXPECT_EQ(RunLines({"12,23,34"}, "A+2*（B+3*C）"), Lines{"262"});
  EXPECT_EQ(RunLines({"1,2,3,4,5"}, "B"), Lines{"2"});
  EXPECT_EQ(RunLines({"1,3"}, "A/B"), Lines{"0.333333333333333"});
  EXPECT_EQ(RunLines({"1e10,1e10"}, "A*B"), Lines{"1E20"});
}

// The full stop of a Chinese input method is the point, as the full-width point is.
TEST(RunBatch, IdeographicFullStopIsThePoint) {
  EXPECT_EQ(RunLines({"2", "4,0.5"}, "A*1。5"), (Lines{"3", "6"}));
  EXPECT_EQ(RunLines({"2"}, "A*1．5"), Lines{"3"});
}

TEST(RunBatch, FailedRowsGiveErrorAndTheRunGoesOn) {
  // The third row has no value for B, which fails that row only; 1e300/1e300 stays in range and
  // gives 1.
  EXPECT_EQ(RunLines({"1,0", "4,2", "1", "1e300,1e300", "2,3"}, "A/B"),
            (Lines{"error", "2", "error", "1", "0.666666666666667"}));
  EXPECT_EQ(RunLines({"1,2", "3,4"}, ""), (Lines{"error", "error"}));
  EXPECT_EQ(RunLines({"1e300,1e300"}, "A*B"), Lines{"error"});
}

// In these texts an operator that a closed group has already applied binds the bracket group
// that a negative value is written as, so the value does not act as one operand: "(2*)A" with
// -3 is "(2*)(-3)", which reduces 2*0 and then 0-3. Every row must come out as its own text does.
TEST(RunBatch, NegativeValuesInTextsThatRegroupThem) {
  const struct {
    const char* formula;
    Lines output;
  } cases[] = {
      {"(2*)A", {"-3", "6"}},     {"((1+)2*)A", {"-3", "9"}}, {"(1*(2+))A", {"-1", "5"}},
      {"(A*)B", {"-5", "15"}},    {"A+(2*)B", {"-8", "13"}},  {"((2*))A", {"-3", "6"}},
      {"(2*(3+)A)", {"0", "12"}},
  };
  // The positive row shows the value taken as one operand: (1*(2+))A with 3 reduces 1*2, then 2+3
  // = 5. With -3 the plus binds the 0 of 0-3 instead: 2+0-3 = -1.
  for (const auto& c : cases)
    EXPECT_EQ(RunLines({"-3,-5", "3,5"}, c.formula), c.output) << c.formula;
}

// A field that is no number ends the run; what was computed before it stays.
TEST(RunBatch, UnreadableFieldEndsTheRun) {
  const struct {
    Lines input;
    Lines kept;
    std::string message;
  } cases[] = {
      {{"1,2", "2,4", "3,4", "abc", "5,6"},
       {"0.5", "0.5", "0.75"},
       "'abc' is not a valid floating point value"},
      {{"1,2", "12,,3"}, {"0.5"}, "'' is not a valid floating point value"},
      {{",5"}, {}, "'' is not a valid floating point value"},
      {{"5,"}, {}, "'' is not a valid floating point value"},
      {{"12,\t23"}, {}, "'\t23' is not a valid floating point value"},
      {{"1，2"}, {}, "'1，2' is not a valid floating point value"},
      {{"1,0", "1e400,1"}, {"error"}, "Floating point overflow"},
  };
  for (const auto& c : cases) {
    Lines output = {"old"};
    EXPECT_TRUE(
        testing::ThrowsError<CalcError>([&] { RunBatch(c.input, "A/B", output); }, c.message))
        << c.input.back();
    // The lines computed before the bad row must survive the exception; in the last case 1/0 is
    // one of them, as "error", while 1e400 ends the run.
    EXPECT_EQ(output, c.kept);
  }
}

TEST(BatchRun, ReportsWhyARowFailed) {
  BatchRun run("A/B");
  std::string out;
  EXPECT_EQ(run.ComputeLine("  ", out), BatchRun::Row::kBlank);
  EXPECT_EQ(run.ComputeLine("1,0", out), BatchRun::Row::kError);
  EXPECT_EQ(run.LastError(), "被0除错误");
  EXPECT_EQ(run.ComputeLine("1", out), BatchRun::Row::kError);
  EXPECT_EQ(run.LastError(), "表达式含有未知参数B");
  EXPECT_EQ(run.ComputeLine("6,3", out), BatchRun::Row::kValue);
  // ComputeLine appends without a line break: nothing for the blank row, "error" twice, then 2.
  EXPECT_EQ(out, "errorerror2");
}

// What the text ends in decides: / is 0x2F, just above the stop's 0x2E, and gets one; quote,
// closing bracket, ! and space lie below it and do not. An empty text stays empty.
TEST(WithFullStop, AddsAStopAfterCharactersAboveFullStop) {
  EXPECT_EQ(WithFullStop("'abc' is not a valid floating point value"),
            "'abc' is not a valid floating point value.");
  EXPECT_EQ(WithFullStop("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(WithFullStop("被0除错误"), "被0除错误.");
  EXPECT_EQ(WithFullStop("''"), "''");
  EXPECT_EQ(WithFullStop("done."), "done.");
  EXPECT_EQ(WithFullStop("x!"), "x!");
  EXPECT_EQ(WithFullStop("(x)"), "(x)");
  EXPECT_EQ(WithFullStop("x "), "x ");
  EXPECT_EQ(WithFullStop("x/"), "x/.");
  EXPECT_EQ(WithFullStop(""), "");
}

// Several formulas over rows read once give, column by column, what a run of each formula alone
// gives for the same row with commas; any other separator cuts the same fields.
TEST(ColumnsRun, EachColumnIsTheRunOfItsFormula) {
  // C has no value in the row 5,7 and A/B divides by zero in 1,0,2, so failing columns stand
  // beside good ones.
  const std::vector<std::string> formulas = {"A+2*(B+3*C)", "A/B", "C", "-A", "(A"};
  const Lines rows = {"12,23,34", "1,0,2", "1.005,2.675,-3", "5,7", "1e300,1e-300,0"};
  for (const char separator : {',', ';', '\t', '|'}) {
    ColumnsRun columns(formulas, separator);
    ASSERT_EQ(columns.Columns(), formulas.size());
    for (const std::string& row : rows) {
      std::string separated = row;
      for (char& c : separated) c = c == ',' ? separator : c;
      columns.ReadRow(separated);
      for (std::size_t column = 0; column < formulas.size(); ++column) {
        std::string text;
        try {
          text = FormatNumber(columns.Evaluate(column));
        } catch (const CalcError&) {
          // A throw from one column must not disturb the others, so the loop goes on with the same
          // row.
          text = kErrorLine;
        }
        EXPECT_EQ(text, RunLines({row}, formulas[column]).front())
            << formulas[column] << " over " << row << " with separator " << int{separator};
      }
    }
  }
}

TEST(ColumnsRun, UnreadableFieldThrowsAsTheRunDoes) {
  ColumnsRun columns({"A"}, '\t');
  // With a tab as separator the comma belongs to the field, which is then no number.
  EXPECT_TRUE(testing::ThrowsError<ConversionError>([&] { columns.ReadRow("1,5\t2"); },
                                                    "'1,5' is not a valid floating point value"));
  EXPECT_TRUE(testing::ThrowsError<ConversionError>([&] { columns.ReadRow("\t2"); },
                                                    "'' is not a valid floating point value"));
  // The only formula uses A, yet the unreadable second field still throws.
  EXPECT_TRUE(testing::ThrowsError<OverflowError>([&] { columns.ReadRow("1\t1e400"); },
                                                  "Floating point overflow"));
}

}  // namespace
}  // namespace batchcalc
