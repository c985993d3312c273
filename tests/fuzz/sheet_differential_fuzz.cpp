// batchcalc's spreadsheet options against the plain run: whatever the delimiter, header, -a, -k,
// decimals and number of formulas, each row's result in each column is what one plain run of
// that formula gives for the same row (with commas), written with the decimals asked for; blank
// lines, line breaks, the header line and the byte order mark are where the options put them.
//
// Input: a byte of options (bit 0 -H, bit 1 -a, bit 2 -k, bit 3 --decimals, bits 4-5 the
// delimiter, bits 6-7 the number of formulas less one), a byte that sets the chunk size (1 to 256
// bytes), a byte whose low 4 bits are the decimals, the formulas one a line, then the data.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "calc/number_reading.h"
#include "calc/number_text.h"
#include "calc/text.h"
#include "cli/chunk.h"
#include "cli/sheet.h"
#include "tests/fuzz/fuzz_checks.h"

namespace batchcalc::fuzz {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kDelimiters[] = {',', '\t', ';', '|'};

struct Input {
  cli::Sheet sheet;
  std::size_t chunk_size = 0;
  std::vector<std::string> formulas;
  std::string data;
};

bool Decode(std::string_view bytes, Input& input) {
  if (bytes.size() < 3) return false;
  const auto options = static_cast<unsigned char>(bytes[0]);
  input.sheet.header = (options & 1) != 0;
  input.sheet.append = (options & 2) != 0;
  input.sheet.keep_going = (options & 4) != 0;
  if ((options & 8) != 0) input.sheet.decimals = static_cast<unsigned char>(bytes[2]) & 15;
  input.sheet.delimiter = kDelimiters[(options >> 4) & 3];
  input.chunk_size = 1 + static_cast<unsigned char>(bytes[1]);
  bytes.remove_prefix(3);
  for (unsigned count = 1 + (options >> 6); count > 0; --count) {
    const std::size_t newline = bytes.find('\n');
    if (newline == std::string_view::npos) return false;
    input.formulas.emplace_back(bytes.substr(0, newline));
    bytes.remove_prefix(newline + 1);
  }
  input.data = bytes;
  return true;
}

struct Run {
  std::string output;
  std::size_t notes = 0;
  bool stopped = false;
  bool field_failed = false;  // with -k
};

// What batchcalc does with one input and these options, on one thread.
Run RunLikeTheTool(const Input& input) {
  Run run;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(
      fmemopen(const_cast<char*>(input.data.data()), input.data.size(), "rb"), &std::fclose);
  Require(stream != nullptr, "stream opens");
  cli::ChunkReader reader(stream.get(), 0, input.chunk_size);
  cli::SheetComputer planned(input.formulas, input.sheet, true);
  const std::unique_ptr<cli::ChunkComputer> computer = planned.Copy();
  cli::Chunk chunk;
  bool first = true;
  while (!run.stopped && reader.Next(chunk)) {
    computer->Compute(chunk);
    Require(chunk.failure == nullptr, "no failure but a field");
    if (first) run.output += computer->Preamble(chunk);
    first = false;
    run.output += chunk.Output();
    run.notes += chunk.notes.size();
    run.stopped = chunk.stopped;
    run.field_failed = run.field_failed || chunk.field_failed;
  }
  return run;
}

// One column's text as the plain run of that formula writes it for the row, and with decimals.
std::string PlainColumn(const std::string& formula, std::string_view row,
                        const std::optional<int>& decimals, bool& failed) {
  std::string text;
  failed = BatchRun(formula).ComputeLine(row, text) == BatchRun::Row::kError;
  if (failed || !decimals) return text;
  std::string fixed;
  AppendNumberDecimals(ReadNumber(text), *decimals, fixed);
  return fixed;
}

struct Expected {
  std::string output;
  std::size_t notes = 0;
  bool stopped = false;
  bool field_failed = false;
};

// The line, without its LF, with its break: CR LF when it ends with CR.
void SplitBreak(std::string_view line, std::string_view& text, std::string_view& line_break) {
  const bool crlf = line.ends_with('\r');
  text = crlf ? line.substr(0, line.size() - 1) : line;
  line_break = crlf ? "\r\n" : "\n";
}

Expected Expect(const Input& input) {
  const cli::Sheet& sheet = input.sheet;
  const char d = sheet.delimiter;
  Expected expected;
  std::string_view data = input.data;
  const bool mark = data.starts_with(kByteOrderMark);
  if (mark) data.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < data.size();) {
    const std::size_t end = std::min(data.find('\n', start), data.size());
    lines.push_back(data.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty()) return expected;

  std::string_view text;
  std::string_view line_break;
  if (sheet.append && mark) expected.output += kByteOrderMark;
  if (sheet.header) {
    SplitBreak(lines.front(), text, line_break);
    if (sheet.append) expected.output += std::string(text) + d;
    for (std::size_t column = 0; column < input.formulas.size(); ++column) {
      if (column > 0) expected.output += d;
      expected.output += cli::QuotedName(input.formulas[column], d);
    }
    expected.output += sheet.append ? line_break : "\n";
  }
  for (std::size_t i = sheet.header ? 1 : 0; i < lines.size(); ++i) {
    SplitBreak(lines[i], text, line_break);
    if (!sheet.append) line_break = "\n";
    const std::string_view row = TrimKeeping(text, d);
    if (row.empty()) {
      if (sheet.append) expected.output += std::string(text) + std::string(line_break);
      continue;
    }
    // The same fields with commas: a row that holds a comma as well has a field that is no number.
    std::string plain(row);
    bool readable = d == ',' || plain.find(',') == std::string::npos;
    for (char& c : plain) c = c == d ? ',' : c;
    std::vector<std::string> columns;
    std::size_t failed_columns = 0;
    try {
      for (const std::string& formula : input.formulas) {
        bool failed = false;
        if (readable) columns.push_back(PlainColumn(formula, plain, sheet.decimals, failed));
        failed_columns += failed ? 1 : 0;
      }
    } catch (const CalcError&) {
      readable = false;
    }
    if (!readable) {
      ++expected.notes;
      if (!sheet.keep_going) {
        expected.stopped = true;
        return expected;
      }
      expected.field_failed = true;
      columns.assign(input.formulas.size(), std::string(kErrorLine));
    } else {
      expected.notes += failed_columns;
    }
    if (sheet.append) expected.output += std::string(text) + d;
    for (std::size_t column = 0; column < columns.size(); ++column) {
      if (column > 0) expected.output += d;
      expected.output += columns[column];
    }
    expected.output += line_break;
  }
  return expected;
}

}  // namespace
}  // namespace batchcalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace batchcalc;
  using namespace batchcalc::fuzz;
  Input input;
  if (!Decode(std::string_view(reinterpret_cast<const char*>(data), size), input)) return 0;
  const fuzz::Run run = RunLikeTheTool(input);
  const Expected expected = Expect(input);
  Require(run.output == expected.output, "each row's columns are the plain run's",
          run.output + "\n---- expected ----\n" + expected.output);
  Require(run.stopped == expected.stopped, "both stop, or neither");
  Require(run.field_failed == expected.field_failed, "the same fields fail");
  Require(run.notes == expected.notes, "a note for every failed column and field");
  return 0;
}
