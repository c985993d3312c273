/*
 * Writes exact bytes to a temporary file, reads them back with ReadFormulaFile and compares the
 * resulting formula. The cases pin that one leading BOM and one final LF or CRLF go while other
 * bytes stay, and that a file that cannot be opened raises ReadError.
 */
#include "cli/formula_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "cli/input.h"

namespace batchcalc::cli {
namespace {

class FormulaFile : public testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }

  std::string Read(const std::string& bytes) {
    // Binary mode keeps CRLF as given, and "w" empties what the previous case left.
    std::FILE* file = std::fopen(path_.string().c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Closing flushes the buffered bytes, so it must precede the read.
    std::fclose(file);
    return ReadFormulaFile(path_.string());
  }

  // A name of this run's own: the cases run in processes of their own at the same time, beside
  // other builds' runs of them.
  std::filesystem::path path_ =
      std::filesystem::temp_directory_path() /
      ("batchcalc_formula_test_" + std::to_string(std::random_device{}()));
};

TEST_F(FormulaFile, IsTheTextWithoutBomAndOneFinalLineBreak) {
  const struct {
    // A std::string carries its length, which lets the last case hold a NUL byte.
    std::string bytes;
    std::string formula;
  } cases[] = {
      {"A+B", "A+B"},
      {"A+B\n", "A+B"},
      {"A+B\r\n", "A+B"},
      {"A+B\n\n", "A+B\n"},
      {"A+B\r\n\r\n", "A+B\r\n"},
      {"A+B\r", "A+B\r"},
      {"A+\nB\n", "A+\nB"},
      {"\xEF\xBB\xBF"
       "A+B\r\n",
       "A+B"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "A",
       "\xEF\xBB\xBF"
       "A"},
      {"A\xEF\xBB\xBF", "A\xEF\xBB\xBF"},
      {"\xEF\xBB\xBF", ""},
      {"\n", ""},
      {"", ""},
      {"（A＋B）\n", "（A＋B）"},
      {std::string("A\0B\n", 4), std::string("A\0B", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.bytes), c.formula) << c.bytes;
}

TEST_F(FormulaFile, IsReadWholeBeyondOneBlock) {
  // Grows from 1 byte by 2, ending at 1,000,001.
  std::string formula = "A";
  while (formula.size() < 1'000'000) formula += "+A";
  EXPECT_EQ(Read(formula + "\n"), formula);
}

TEST(FormulaFileErrors, NameTheFile) {
  try {
    ReadFormulaFile("no such formula file");
    ADD_FAILURE() << "no error";
  } catch (const ReadError& error) {
    // rfind from position 0 matches only a prefix, leaving the reason after the colon unchecked.
    EXPECT_EQ(std::string(error.what()).rfind("cannot open no such formula file: ", 0), 0u)
        << error.what();
  }
}

}  // namespace
}  // namespace batchcalc::cli
