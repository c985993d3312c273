/*
 * Runs formulas over whole texts of rows and checks the output text, its line breaks, and what is
 * kept and reported when a row cannot be read. Most tests are tables of cases passed to
 * RunBatchOnBoxText, whose lines end in CR LF, or to RunBatchOnText, which is told the break to
 * use. The last two tests hand a text over in pieces to RunBatchOnPiece, with one BatchRun serving
 * the pieces in order. Outputs that start as "old" show that a call replaces what the string held.
 */
#include "batch/box_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "calc/errors.h"
#include "tests/support/expect_error.h"

namespace batchcalc {
namespace {

// Blank rows give no line, while a row that reads well but cannot be computed gives "error" and
// the run goes on: "5" has no B for A+B, and 1,0 divides by zero in A/B. Each output line ends in
// CR LF, the last one too, whatever breaks the input has.
TEST(BoxBatch, LinesOfTheBoxText) {
  struct Case {
    const char* input;
    const char* formula;
    const char* output;
  };
  const std::vector<Case> cases = {
      {"1,2\r\n\r\n   \r\n3,4", "A+B", "3\r\n7\r\n"},
      {"1,2\r\n3,4\r\n", "A+B", "3\r\n7\r\n"},
      {"1,2\r\n3,4\r\n\r\n", "A+B", "3\r\n7\r\n"},
      {"", "A+B", ""},
      {"\r\n", "A+B", ""},
      // Rows another program wrote: CR LF, LF alone and CR alone each end one.
      {"1,2\n", "A+B", "3\r\n"},
      {"\r1,2\r\n", "A+B", "3\r\n"},
      {"1,2\n3,4\n5,6", "A+B", "3\r\n7\r\n11\r\n"},
      {"1,2\r3,4\r5,6\r", "A+B", "3\r\n7\r\n11\r\n"},
      {"1,2\n\r3,4\r\r\n5,6\r\n\n", "A+B", "3\r\n7\r\n11\r\n"},
      {" 1 , 2 ", "A*B", "2\r\n"},
      {"1,2\r\n5", "A+B", "3\r\nerror\r\n"},
      {"2,3", "a*b", "6\r\n"},
      {"1,0\r\n\r\n6,3\r\n1,0", "A/B", "error\r\n2\r\nerror\r\n"},
      {"12,23,34", "A+2*（B+3*C）", "262\r\n"},
      {"1,2", "", "error\r\n"},
  };
  for (const Case& c : cases) {
    std::string output = "old";
    RunBatchOnBoxText(c.input, c.formula, output);
    EXPECT_EQ(output, c.output) << c.input;
  }
}

// The same row rules with kFileLineBreak: lines come out with LF alone, even where the input has
// CR LF.
TEST(BoxBatch, TextWithLfBreaksGivesLfLines) {
  const struct {
    const char* input;
    const char* output;
  } cases[] = {
      {"1,2\n\n   \n3,4", "3\n7\n"},
      {"1,2\n3,4\n", "3\n7\n"},
      {"5\n2,1\n", "error\n3\n"},
      // The CR of a CR LF break is trimmed off the row.
      {"1,2\r\n3,4\r\n", "3\n7\n"},
  };
  for (const auto& c : cases) {
    std::string output = "old";
    RunBatchOnText(c.input, "A+B", kFileLineBreak, output);
    EXPECT_EQ(output, c.output) << c.input;
  }
}

// Unlike a failed computation, a field that is no number ends the run with an exception. The
// output must then hold just the lines of the rows before it, so it has to be filled as the rows
// are computed. In the last case 1+0 gives 1, the blank row gives nothing, and the empty field
// after "2," stops the run.
TEST(BoxBatch, FieldErrorKeepsTheLinesBeforeIt) {
  const struct {
    const char* input;
    const char* kept;
    const char* message;
  } cases[] = {
      {"1,2\r\n3,4\r\nabc\r\n5,6", "3\r\n7\r\n", "'abc' is not a valid floating point value"},
      {"x,1", "", "'x' is not a valid floating point value"},
      {"1,2\r\n1e999,1", "3\r\n", "Floating point overflow"},
      // A lone CR ends the row, as the user sees it in the box.
      {"1,2\r3,x", "3\r\n", "'x' is not a valid floating point value"},
      {"1,2\nx,4\r\n5,6", "3\r\n", "'x' is not a valid floating point value"},
      {"1,0\r\n\r\n2,", "1\r\n", "'' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    std::string output = "old";
    EXPECT_TRUE(testing::ThrowsError<CalcError>([&] { RunBatchOnBoxText(c.input, "A+B", output); },
                                                c.message))
        << c.input;
    EXPECT_EQ(output, c.kept) << c.input;
  }
}

// The line of the row that stopped the run, so that the window and the page can select it.
TEST(BoxBatch, UnreadableRowNamesItsLine) {
  // Offset and length count bytes of the input as passed, blanks around the row included, so the
  // substring must give the row untrimmed. With kFileLineBreak only the LF ends a line, which is
  // why the CR stays in "abc\r"; with kBoxLineBreak a lone CR ends one as well.
  const struct {
    std::string_view input;
    LineBreak line_break;
    std::string_view line;
  } cases[] = {
      {"1,2\r\n3,4\r\nabc\r\n5,6", kBoxLineBreak, "abc"},
      {"x,1", kBoxLineBreak, "x,1"},
      {"1,2\r\n\r\n  1e999,1 \r\n", kBoxLineBreak, "  1e999,1 "},
      {"1,2\r3;4\r\n5", kBoxLineBreak, "3;4"},
      {"1,2\n\nabc\n", kBoxLineBreak, "abc"},
      {"1\r\n2\r\nabc\r", kFileLineBreak, "abc\r"},
      {"1\n2\n\n数据,1\n", kFileLineBreak, "数据,1"},
  };
  for (const auto& c : cases) {
    std::string output;
    try {
      // The formula is just A, so the case "3;4" fails because the semicolon is no separator here
      // and the whole row is one field.
      RunBatchOnText(c.input, "A", c.line_break, output);
      // Reached only if nothing was thrown; without it such a case would pass unchecked.
      ADD_FAILURE() << "no error for " << c.input;
    } catch (const UnreadableRow& row) {
      EXPECT_EQ(c.input.substr(row.line_offset, row.line_length), c.line) << c.input;
    }
  }
}

// The box's error quotes a long field by its first 200 characters and its length.
TEST(BoxBatch, UnreadableRowsBoxMessageQuotesALongFieldShort) {
  // The cases stand on both sides of the limit: 199 nines and an x make 200 characters, quoted
  // whole; one nine more makes 201, and the x drops out of the quote. An overflow message quotes
  // no field, so it has nothing to shorten.
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"1,2\r\n" + std::string(100000, '9') + "x",
       "'" + std::string(200, '9') +
           "' (the first 200 of 100001 characters) is not a valid floating point value"},
      {std::string(200, '9') + "x,1",
       "'" + std::string(200, '9') +
           "' (the first 200 of 201 characters) is not a valid floating point value"},
      {std::string(199, '9') + "x,1",
       "'" + std::string(199, '9') + "x' is not a valid floating point value"},
      {"1e999", "Floating point overflow"},
  };
  for (const auto& c : cases) {
    std::string output;
    try {
      RunBatchOnBoxText(c.input, "A", output);
      // Shows only the start of the input, as one case is over 100000 characters long.
      ADD_FAILURE() << "no error for " << c.input.substr(0, 20);
    } catch (const UnreadableRow& row) {
      EXPECT_EQ(row.box_message, c.message);
    }
  }
}

// Cuts `text` in two at every line break, the break ending the first piece or starting the second,
// and runs the two pieces one after the other.
TEST(BoxBatch, PiecesCutBetweenLinesGiveTheWholeTextsOutput) {
  // Breaks at the start, in the middle and at the end, some in a row, so that some cuts leave a
  // piece empty or with blank lines only. The first two texts have no third field for C and give
  // "error" lines; the last gives numbers, such as 1/2+3 = 3.5.
  const char* const inputs[] = {
      "1,2\n\n   \n3,4\n5\n6,0\n",
      "\n\n1,2\n3,4",
      "12,23,34\n1,2,3\n-3,4,5.5\n\n",
  };
  for (const std::string input : inputs) {
    std::string whole;
    RunBatchOnText(input, "A/B+C", kFileLineBreak, whole);
    for (std::size_t at = input.find('\n'); at != std::string::npos;
         at = input.find('\n', at + 1)) {
      // Cutting at `at` leaves the LF to the second piece, cutting at `at + 1` to the first.
      // Neither may add a line or lose one.
      for (const std::size_t cut : {at, at + 1}) {
        // A new run for each cut, shared by its two pieces, so that nothing carries over from the
        // cut before.
        BatchRun run("A/B+C");
        std::string first = "old";
        std::string second = "old";
        RunBatchOnPiece(run, input.substr(0, cut), kFileLineBreak, first);
        RunBatchOnPiece(run, input.substr(cut), kFileLineBreak, second);
        EXPECT_EQ(first + second, whole) << input << " cut at " << cut;
      }
    }
  }
}

// The second piece begins with the LF that ends the row "3,4" of the first, which must not count
// as a row of its own. The string is used again without being cleared: after the error it holds
// 5+6 = 11 and no longer the first piece's lines, so a caller has to take each piece's output
// before running the next.
TEST(BoxBatch, FieldErrorInALaterPieceKeepsThatPiecesLinesBeforeIt) {
  BatchRun run("A+B");
  std::string output;
  RunBatchOnPiece(run, "1,2\n3,4", kFileLineBreak, output);
  EXPECT_EQ(output, "3\n7\n");
  EXPECT_TRUE(testing::ThrowsError<CalcError>(
      [&] { RunBatchOnPiece(run, "\n5,6\nx,1\n7,8", kFileLineBreak, output); },
      "'x' is not a valid floating point value"));
  EXPECT_EQ(output, "11\n");
}

}  // namespace
}  // namespace batchcalc
