// batchcalc --csv against a byte-by-byte CSV reader (tests/support/reference_csv.h): the records,
// cut into chunks of any size, give each the formula's result over the fields it names, read as
// the reader reads them, the others never looked at; -a writes each record as read; a quote that
// never closes stops the run at the line its record began, after the records before it.
//
// Input: a byte of options (bit 0 -H, bit 1 -a, bit 2 -k, bits 4-5 the delimiter), a byte that
// sets the chunk size (1 to 256 bytes), the formula on a line, then the data.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/csv.h"
#include "calc/errors.h"
#include "calc/formula.h"
#include "calc/number_reading.h"
#include "calc/number_text.h"
#include "calc/text.h"
#include "cli/chunk.h"
#include "cli/sheet.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/support/reference_csv.h"

namespace batchcalc::fuzz {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kDelimiters[] = {',', '\t', ';', '"'};

struct Input {
  cli::Sheet sheet;
  std::size_t chunk_size = 0;
  std::string formula;
  std::string data;
};

bool Decode(std::string_view bytes, Input& input) {
  if (bytes.size() < 2) return false;
  const auto options = static_cast<unsigned char>(bytes[0]);
  input.sheet.csv = true;
  input.sheet.header = (options & 1) != 0;
  input.sheet.append = (options & 2) != 0;
  input.sheet.keep_going = (options & 4) != 0;
  input.sheet.delimiter = kDelimiters[(options >> 4) & 3];
  // The tool refuses a double quote as the delimiter: a comma stands in for it.
  if (input.sheet.delimiter == '"') input.sheet.delimiter = ',';
  input.sheet.delimiter_given = input.sheet.delimiter != ',';
  input.chunk_size = 1 + static_cast<unsigned char>(bytes[1]);
  bytes.remove_prefix(2);
  const std::size_t newline = bytes.find('\n');
  if (newline == std::string_view::npos) return false;
  input.formula = bytes.substr(0, newline);
  input.data = bytes.substr(newline + 1);
  return true;
}

struct Note {
  std::size_t line;
  std::string message;
  bool operator==(const Note&) const = default;
};

struct Run {
  std::string output;
  std::vector<Note> notes;
  bool stopped = false;
  bool field_failed = false;
};

std::string Describe(const Run& run) {
  std::string text = run.output + "\n-- notes:";
  for (const Note& note : run.notes) text += " " + std::to_string(note.line) + ": " + note.message;
  return text + (run.stopped ? " (stopped)" : "");
}

// What batchcalc --csv does with the input, on one thread.
Run RunLikeTheTool(const Input& input) {
  Run run;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(
      fmemopen(const_cast<char*>(input.data.data()), input.data.size(), "rb"), &std::fclose);
  Require(stream != nullptr, "stream opens");
  cli::ChunkReader reader(stream.get(), 0, input.chunk_size, cli::Marks::kUtf8,
                          input.sheet.delimiter);
  cli::SheetComputer planned({input.formula}, input.sheet, true);
  const std::unique_ptr<cli::ChunkComputer> computer = planned.Copy();
  cli::Chunk chunk;
  bool first = true;
  std::size_t lines = 0;
  while (!run.stopped && reader.Next(chunk)) {
    computer->Compute(chunk);
    Require(chunk.failure == nullptr, "no failure but a field");
    if (first) run.output += computer->Preamble(chunk);
    first = false;
    run.output += chunk.Output();
    for (const auto note : chunk.notes) {
      run.notes.push_back({lines + note.line, std::string(note.text)});
    }
    lines += chunk.lines;
    run.stopped = chunk.stopped;
    run.field_failed = run.field_failed || chunk.field_failed;
  }
  return run;
}

// The record's text without the CR of a CR LF, and that break.
void SplitBreak(std::string_view record, std::string_view& text, std::string_view& line_break) {
  const bool crlf = record.ends_with('\r');
  text = crlf ? record.substr(0, record.size() - 1) : record;
  line_break = crlf ? "\r\n" : "\n";
}

// The formula's result over the fields of a trimmed record as the reference reads them, or
// "error" with its message in `note`; throws the conversion's error for a named field that is no
// number.
std::string Result(const Input& input, std::string_view row, std::string& note) {
  const auto records = testing::ReadCsvByteByByte(row, input.sheet.delimiter);
  Require(records.size() == 1, "trimming a record leaves one record");
  const std::uint32_t named = NamedFields(input.formula);
  std::vector<double> values;
  for (const std::string& field : records.front().fields) {
    if (values.size() == 26) break;
    const bool read = ((named >> values.size()) & 1U) != 0;
    values.push_back(read ? ReadNumber(field) : 0);
  }
  try {
    std::string text;
    AppendNumber(EvaluateFormula(values, input.formula), text);
    return text;
  } catch (const CalcError& error) {
    // The formula's own errors, its numbers' included, belong to the row.
    note = error.what();
    return std::string(kErrorLine);
  }
}

Run Expect(const Input& input) {
  const cli::Sheet& sheet = input.sheet;
  const char d = sheet.delimiter;
  Run expected;
  std::string_view data = input.data;
  const bool mark = data.starts_with(kByteOrderMark);
  if (mark) data.remove_prefix(kByteOrderMark.size());
  const auto records = testing::ReadCsvByteByByte(data, d);
  if (records.empty()) return expected;
  if (sheet.append && mark) expected.output += kByteOrderMark;
  std::size_t line = 1;
  std::string_view text;
  std::string_view line_break;
  for (std::size_t i = 0; i < records.size(); line += records[i++].lines) {
    const testing::ReferenceRecord& record = records[i];
    if (record.unclosed) {
      expected.notes.push_back({line, cli::kUnclosedQuoteMessage});
      expected.stopped = true;
      return expected;
    }
    SplitBreak(record.text, text, line_break);
    if (!sheet.append) line_break = "\n";
    if (sheet.header && i == 0) {
      if (sheet.append) expected.output += std::string(text) + d;
      expected.output += cli::QuotedName(input.formula, d) + std::string(line_break);
      continue;
    }
    const std::string_view row = TrimKeeping(text, d);
    if (row.empty()) {
      if (sheet.append) expected.output += std::string(text) + std::string(line_break);
      continue;
    }
    std::string formula_note;
    std::string result;
    try {
      result = Result(input, row, formula_note);
    } catch (const CalcError& error) {
      const std::string unreadable =
          cli::NoteText(cli::FieldNote(error), cli::FieldHint(error, sheet.delimiter_given, true));
      expected.notes.push_back({line, unreadable});
      if (!sheet.keep_going) {
        expected.stopped = true;
        return expected;
      }
      expected.field_failed = true;
      result = kErrorLine;
    }
    if (!formula_note.empty()) expected.notes.push_back({line, formula_note});
    if (sheet.append) expected.output += std::string(text) + d;
    expected.output += result + std::string(line_break);
  }
  return expected;
}

}  // namespace
}  // namespace batchcalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace batchcalc::fuzz;
  Input input;
  if (!Decode(std::string_view(reinterpret_cast<const char*>(data), size), input)) return 0;
  const Run run = RunLikeTheTool(input);
  const Run expected = Expect(input);
  Require(run.output == expected.output && run.notes == expected.notes &&
              run.stopped == expected.stopped && run.field_failed == expected.field_failed,
          "the tool reads the records and fields that the byte-by-byte reader reads",
          Describe(run) + "\n---- expected ----\n" + Describe(expected));
  return 0;
}
