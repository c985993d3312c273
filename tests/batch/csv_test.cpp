#include "batch/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "calc/errors.h"
#include "tests/support/expect_error.h"
#include "tests/support/reference_csv.h"

namespace batchcalc {
namespace {

struct Record {
  std::string_view text;
  std::vector<std::string> fields;
  std::size_t lines;
  bool unclosed;
};

// The records and fields that the walk of batch/csv.h gives for a text.
std::vector<Record> WalkRecords(std::string_view text, char delimiter) {
  std::vector<Record> records;
  RecordWalker walker(text, delimiter);
  std::string_view record;
  std::size_t breaks = 0;
  while (walker.Next(record, breaks)) {
    Record walked{record, {}, 1 + breaks, walker.Unclosed()};
    CsvFields fields(record, delimiter);
    std::string buffer;
    for (std::string_view raw; fields.Next(raw);) walked.fields.emplace_back(fields.Text(buffer));
    records.push_back(walked);
  }
  return records;
}

// Each case's records, as the byte-by-byte reader gives them too.
TEST(RecordWalker, CutsRecordsAndFieldsAsRfc4180) {
  using Fields = std::vector<std::string>;
  const struct {
    std::string text;
    char delimiter;
    std::vector<std::string_view> records;
    std::vector<Fields> fields;
  } cases[] = {
      {"1,2\n3,4\n", ',', {"1,2", "3,4"}, {{"1", "2"}, {"3", "4"}}},
      {"\"10\",\"2\"", ',', {"\"10\",\"2\""}, {{"10", "2"}}},
      {"\"Smith, John\",3", ',', {"\"Smith, John\",3"}, {{"Smith, John", "3"}}},
      {"\"a\"\"b\",\"\"\"\"", ',', {"\"a\"\"b\",\"\"\"\""}, {{"a\"b", "\""}}},
      {"\"a\r\nb\",1\r\n2\r\n", ',', {"\"a\r\nb\",1\r", "2\r"}, {{"a\r\nb", "1\r"}, {"2\r"}}},
      {"\"x\n\ny\"\nz", ',', {"\"x\n\ny\"", "z"}, {{"x\n\ny"}, {"z"}}},
      {",,\n\n", ',', {",,", ""}, {{"", "", ""}, {""}}},
      {"\"\",\"\"", ',', {"\"\",\"\""}, {{"", ""}}},
      {" \"1,5\" ,x", ',', {" \"1,5\" ,x"}, {{" 1,5 ", "x"}}},
      {"\"a\"b\"c\",d", ',', {"\"a\"b\"c\",d"}, {{"ab\"c\"", "d"}}},
      {"5\"x,\"y\nz\"", ',', {"5\"x,\"y\nz\""}, {{"5\"x", "y\nz"}}},
      {"a \"b\nc\"", ',', {"a \"b", "c\""}, {{"a \"b"}, {"c\""}}},
      {"\t\"a\tb\"\t1", '\t', {"\t\"a\tb\"\t1"}, {{"", "a\tb", "1"}}},
      {"\r\t\"a,b\",1", ',', {"\r\t\"a,b\",1"}, {{"\r\ta,b", "1"}}},
      {"\"a;b\";2", ';', {"\"a;b\";2"}, {{"a;b", "2"}}},
      {"\"a,b\";2", ';', {"\"a,b\";2"}, {{"a,b", "2"}}},
      {"1,\"never\nclosed\n2,3\n",
       ',',
       {"1,\"never\nclosed\n2,3\n"},
       {{"1", "never\nclosed\n2,3\n"}}},
      {"\"", ',', {"\""}, {{""}}},
      {"\"\"\"", ',', {"\"\"\""}, {{"\""}}},
      {"", ',', {}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<Record> walked = WalkRecords(c.text, c.delimiter);
    const auto reference = testing::ReadCsvByteByByte(c.text, c.delimiter);
    ASSERT_EQ(walked.size(), c.records.size()) << c.text;
    ASSERT_EQ(reference.size(), c.records.size()) << c.text;
    for (std::size_t i = 0; i < walked.size(); ++i) {
      EXPECT_EQ(walked[i].text, c.records[i]) << c.text;
      EXPECT_EQ(walked[i].fields, c.fields[i]) << c.text;
      EXPECT_EQ(reference[i].text, c.records[i]) << c.text;
      EXPECT_EQ(reference[i].fields, c.fields[i]) << c.text;
      EXPECT_EQ(walked[i].lines, reference[i].lines) << c.text;
      EXPECT_EQ(walked[i].unclosed, reference[i].unclosed) << c.text;
    }
  }
}

TEST(RecordWalker, CountsTheLinesOfARecordAndSaysWhenItsQuotesNeverClose) {
  RecordWalker walker("1,\"a\nb\nc\"\n\"open\n2\n", ',');
  std::string_view record;
  std::size_t breaks = 0;
  ASSERT_TRUE(walker.Next(record, breaks));
  EXPECT_EQ(breaks, 2U);
  EXPECT_FALSE(walker.Unclosed());
  ASSERT_TRUE(walker.Next(record, breaks));
  EXPECT_EQ(record, "\"open\n2\n");
  EXPECT_TRUE(walker.Unclosed());
  EXPECT_FALSE(walker.Next(record, breaks));
}

// Fed a text one byte at a time, as a stream comes in blocks, the cutter's last record end is
// always the end of the last record, of those that the walk finds in the whole text, whose LF has
// come: a quote that is the last byte so far may still be the first of a doubled one.
TEST(RecordCutter, FindsTheLastWholeRecordWhereverTheTextIsCut) {
  const std::string texts[] = {
      "1,\"a\nb\",2\n3,4\n",  "\"\"\"\n\"\"\"\n\"\n\"\n",
      "x,\"\"\n\"\"\n",       "a\"b\nc,\"d\ne\nf\",\"g\"\"\nh\"\n",
      " \"q\n\"  ,\"r\n\"\n", "\"never\nclosed\n",
      "no quote\nat all",
  };
  for (const std::string& text : texts) {
    std::vector<std::size_t> ends;
    std::size_t at = 0;
    for (const auto& record : testing::ReadCsvByteByByte(text, ',')) {
      at += record.text.size() + 1;
      if (at <= text.size()) ends.push_back(at);
    }
    RecordCutter cutter(',');
    for (std::size_t length = 0; length <= text.size(); ++length) {
      const std::string_view prefix = std::string_view(text).substr(0, length);
      cutter.Scan(prefix, false);
      std::size_t want = 0;
      for (const std::size_t end : ends) {
        if (end <= length) want = end;
      }
      EXPECT_EQ(cutter.LastRecordEnd(prefix), want) << text << " cut at " << length;
    }
    cutter.Restart();
    cutter.Scan(text, true);
    EXPECT_EQ(cutter.LastRecordEnd(text), ends.empty() ? 0 : ends.back()) << text;
  }
}

// Given the quoted fields that the cutter found, the walk gives the records that the byte-by-byte
// reader does: an LF inside quotes, a quote in a field's text, one that never closes.
TEST(RecordWalker, FindsTheSameRecordsByTheCuttersQuotedFields) {
  const struct {
    std::string text;
    char delimiter;
  } cases[] = {
      {"1,\"a\nb\",2\n3,4\n", ','},
      {"\"\"\"\n\"\"\"\n\"\n\"\n", ','},
      {"a\"b\nc,\"d\ne\nf\",\"g\"\"\nh\"\n", ','},
      {" \"q\n\"  ,\"r\n\"\nx", ','},
      {"5\"x,\"y\nz\"\n\"\"\n", ','},
      {"\"a\"\"\n\",\"b\";\"c\n\"\n", ';'},
      {"\t\"a\tb\n\"\t1\n2\n", '\t'},
      {"1,\"never\nclosed\n2,3\n", ','},
      {"x\n\"", ','},
      {"no quote\nat all\n\n", ','},
  };
  for (const auto& c : cases) {
    RecordCutter cutter(c.delimiter);
    cutter.Scan(c.text, true);
    std::vector<QuotedField> quoted;
    cutter.TakeQuoted(quoted);
    RecordWalker walker(c.text, c.delimiter, quoted);
    std::string_view record;
    std::size_t breaks = 0;
    for (const auto& expected : testing::ReadCsvByteByByte(c.text, c.delimiter)) {
      ASSERT_TRUE(walker.Next(record, breaks)) << c.text;
      EXPECT_EQ(record, expected.text) << c.text;
      EXPECT_EQ(1 + breaks, expected.lines) << c.text;
      EXPECT_EQ(walker.Unclosed(), expected.unclosed) << c.text;
    }
    EXPECT_FALSE(walker.Next(record, breaks)) << c.text;
  }
}

TEST(NamedFields, AreTheLettersOfTheFormula) {
  EXPECT_EQ(NamedFields("A*C+a"), 0b101U);
  EXPECT_EQ(NamedFields("Ｄ×Ｅ"), 0b11000U);
  EXPECT_EQ(NamedFields("Z"), 1U << 25);
  EXPECT_EQ(NamedFields("1+2"), 0U);
}

// Only the fields named are read: text, dates and money stand in the others. A field beyond Z is
// never looked at, and a record shorter than the letters named has fewer values.
TEST(RowValues, ReadNamedReadsOnlyTheFieldsNamed) {
  RowValues row;
  row.ReadNamed("A-001,\"Smith, John\",2024-01-15, \"3\" ,\"4.5\",¥1,234", ',', 0b11000);
  ASSERT_EQ(row.count, 5U);
  EXPECT_EQ(row.values[3], 3);
  EXPECT_EQ(row.values[4], 4.5);
  EXPECT_EQ(row.short_values, 0b11000U);

  std::string wide;
  for (int i = 0; i < 26; ++i) wide += std::to_string(i) + ",";
  wide += "not read";
  row.ReadNamed(wide, ',', 1U << 25);
  ASSERT_EQ(row.count, 26U);
  EXPECT_EQ(row.values[25], 25);

  row.ReadNamed("1,2", ',', 0b1001);
  EXPECT_EQ(row.count, 2U);
  EXPECT_EQ(row.values[0], 1);

  row.ReadNamed("\"12345678901234567\"", ',', 1);
  EXPECT_EQ(row.short_values, 0U);
}

TEST(RowValues, ReadNamedThrowsTheConversionMessageOfTheFieldsText) {
  RowValues row;
  EXPECT_TRUE(
      testing::ThrowsError<ConversionError>([&] { row.ReadNamed("x,\"1,234.50\"", ',', 0b10); },
                                            "'1,234.50' is not a valid floating point value"));
  EXPECT_TRUE(testing::ThrowsError<ConversionError>([&] { row.ReadNamed("1,,2", ',', 0b10); },
                                                    "'' is not a valid floating point value"));
}

}  // namespace
}  // namespace batchcalc
