/*
 * Checks how command-line words become an Options value and which ones are refused with a
 * UsageError. ParseDelimiter is tested directly first; the ParseArguments tests then cover
 * formulas and files, the sheet settings, and bad or missing values. Each refusal is listed with
 * its expected message, so a change of wording must be made here too.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/expect_error.h"

namespace batchcalc::cli {
namespace {

Options Parse(const std::vector<std::string>& args) { return ParseArguments(args); }

TEST(ParseDelimiter, OneCharacterThatNoNumberHolds) {
  // Tab has three spellings: the word, a backslash followed by t, and the character itself.
  EXPECT_EQ(ParseDelimiter("tab"), '\t');
  EXPECT_EQ(ParseDelimiter("\\t"), '\t');
  EXPECT_EQ(ParseDelimiter("\t"), '\t');
  // A letter is accepted unless a number can hold it: x passes here, while e and E are refused
  // below.
  for (const char c : {';', '|', ',', ':', '"', 'x', '/', '*'}) {
    EXPECT_EQ(ParseDelimiter(std::string(1, c)), c);
  }
  // The character must be ASCII: the full-width semicolon takes several bytes in UTF-8 and \xA3 is
  // one byte above 127, so both are refused. The word tab counts only in lower case.
  const struct {
    std::string text;
    std::string message;
  } refused[] = {
      {"", "the delimiter must be one ASCII character or tab, not ''"},
      {";;", "the delimiter must be one ASCII character or tab, not ';;'"},
      {"TAB", "the delimiter must be one ASCII character or tab, not 'TAB'"},
      {"；", "the delimiter must be one ASCII character or tab, not '；'"},
      {"\xA3", "the delimiter must be one ASCII character or tab, not '\xA3'"},
      {"5", "the delimiter '5' can be part of a number"},
      {".", "the delimiter '.' can be part of a number"},
      {"+", "the delimiter '+' can be part of a number"},
      {"-", "the delimiter '-' can be part of a number"},
      {"e", "the delimiter 'e' can be part of a number"},
      {"E", "the delimiter 'E' can be part of a number"},
      {" ", "the delimiter ' ' can be part of a number"},
      {"\n", "a line break cannot be the delimiter"},
      {"\r", "a line break cannot be the delimiter"},
  };
  for (const auto& c : refused) {
    EXPECT_TRUE(
        batchcalc::testing::ThrowsError<UsageError>([&] { ParseDelimiter(c.text); }, c.message))
        << c.text;
  }
}

TEST(ParseArguments, FormulasInTheOrderGivenAndEveryOperandAFile) {
  // The word after --formula is its value even when it starts with a dash, as -A does, while a
  // lone - is an operand. Since options give the formulas, data.csv is a file and not a formula.
  const Options options = Parse({"-e", "A+B", "data.csv", "-f", "f.txt", "--formula", "-A", "-"});
  ASSERT_EQ(options.formulas.size(), 3U);
  EXPECT_FALSE(options.formulas[0].from_file);
  EXPECT_EQ(options.formulas[0].text, "A+B");
  EXPECT_TRUE(options.formulas[1].from_file);
  // For -f the text is the name of the file, not its content.
  EXPECT_EQ(options.formulas[1].text, "f.txt");
  EXPECT_EQ(options.formulas[2].text, "-A");
  EXPECT_EQ(options.files, (std::vector<std::string>{"data.csv", "-"}));

  // Without a formula option the first operand is the formula and the rest are files.
  const Options plain = Parse({"A*B", "x.csv"});
  ASSERT_EQ(plain.formulas.size(), 1U);
  EXPECT_EQ(plain.formulas[0].text, "A*B");
  EXPECT_EQ(plain.files, std::vector<std::string>{"x.csv"});
  EXPECT_TRUE(plain.sheet.IsPlain());
}

TEST(ParseArguments, SpreadsheetOptions) {
  const Options options =
      Parse({"-H", "-a", "-d", "tab", "--decimals", "2", "-k", "B*C", "prices.txt"});
  EXPECT_TRUE(options.sheet.header);
  EXPECT_TRUE(options.sheet.append);
  EXPECT_TRUE(options.sheet.keep_going);
  EXPECT_EQ(options.sheet.delimiter, '\t');
  EXPECT_EQ(options.sheet.decimals, 2);
  EXPECT_FALSE(options.sheet.IsPlain());
  const Options long_names =
      Parse({"--header", "--append", "--delimiter", ";", "--keep-going", "--decimals", "0", "A"});
  EXPECT_TRUE(long_names.sheet.header && long_names.sheet.append && long_names.sheet.keep_going);
  EXPECT_EQ(long_names.sheet.delimiter, ';');
  EXPECT_EQ(long_names.sheet.decimals, 0);
  EXPECT_EQ(Parse({"--decimals", "15", "A"}).sheet.decimals, 15);
  // A comma named as the delimiter is the plain form.
  EXPECT_TRUE(Parse({"-d", ",", "A"}).sheet.IsPlain());
}

TEST(ParseArguments, RefusedOptionValues) {
  // After --decimals, -1 is read as the value and not as an option, and 99999999999, too large for
  // a 32-bit int, gets the same range message. A missing value is reported with the option as
  // typed, -e or --formula; -H takes no value, so alone it leaves the formula missing.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--decimals", "16", "A"}, "--decimals takes a whole number from 0 to 15, not '16'"},
      {{"--decimals", "-1", "A"}, "--decimals takes a whole number from 0 to 15, not '-1'"},
      {{"--decimals", "2.0", "A"}, "--decimals takes a whole number from 0 to 15, not '2.0'"},
      {{"--decimals", "", "A"}, "--decimals takes a whole number from 0 to 15, not ''"},
      {{"--decimals", "99999999999", "A"},
       "--decimals takes a whole number from 0 to 15, not '99999999999'"},
      {{"A", "--decimals"}, "missing N after '--decimals'"},
      {{"A", "-d"}, "missing CHAR after '-d'"},
      {{"-e"}, "missing FORMULA after '-e'"},
      {{"--formula"}, "missing FORMULA after '--formula'"},
      {{"-d", "1", "A"}, "the delimiter '1' can be part of a number"},
      {{"-H"}, "missing FORMULA"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(batchcalc::testing::ThrowsError<UsageError>([&] { Parse(c.args); }, c.message))
        << c.message;
  }
}

}  // namespace
}  // namespace batchcalc::cli
