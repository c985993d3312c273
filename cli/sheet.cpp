#include "cli/sheet.h"

#include "batch/csv.h"
#include "batch/line_walker.h"
#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/text.h"
#include "cli/input.h"

namespace batchcalc::cli {

namespace {

// A line as read, without its line break, and whether that break was CR LF rather than LF. A CR
// at the end of the input's last line, which has no LF, counts as its break too.
struct SplitLine {
  std::string_view text;
  bool crlf;
};

SplitLine SplitBreak(std::string_view line) {
  if (line.ends_with('\r')) return {std::string_view(line.data(), line.size() - 1), true};
  return {line, false};
}

void AppendBreak(bool crlf, std::string& out) {
  if (crlf) out += '\r';
  out += '\n';
}

// The rows of a chunk: its lines, or with --csv its records, whose quoted fields may hold line
// breaks.
class RowWalker {
 public:
  RowWalker(std::string_view text, const Sheet& sheet)
      : lines_(text, kFileLineBreak), records_(text, sheet.delimiter), csv_(sheet.csv) {}

  // Sets `row` to the next row, without its LF, and `lines` to the number of lines it takes.
  bool Next(std::string_view& row, std::size_t& lines) {
    if (!csv_) {
      lines = 1;
      return lines_.Next(row);
    }
    std::size_t breaks = 0;
    if (!records_.Next(row, breaks)) return false;
    lines = 1 + breaks;
    return true;
  }

  // The last row given is a record whose quotes never close.
  bool Unclosed() const { return csv_ && records_.Unclosed(); }

 private:
  LineWalker lines_;
  RecordWalker records_;
  bool csv_;
};

}  // namespace

std::string QuotedName(std::string_view name, char delimiter) {
  if (name.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string_view::npos) {
    return std::string(name);
  }
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

SheetComputer::SheetComputer(const std::vector<std::string>& formulas, const Sheet& sheet,
                             bool verbose)
    : run_(formulas, sheet.delimiter, sheet.csv),
      formulas_(std::make_shared<const std::vector<std::string>>(formulas)),
      sheet_(sheet),
      verbose_(verbose) {}

std::unique_ptr<ChunkComputer> SheetComputer::Copy() const {
  return std::make_unique<SheetComputer>(*this);
}

std::string SheetComputer::Preamble(const Chunk& first) const {
  std::string text;
  if (sheet_.append && first.byte_order_mark) text += kByteOrderMark;
  if (!sheet_.header) return text;
  std::string_view line;
  std::size_t lines = 0;
  RowWalker rows(first.Text(), sheet_);
  rows.Next(line, lines);
  // A header whose quotes never close is no header: the run stops at it.
  if (rows.Unclosed()) return text;
  const SplitLine header = SplitBreak(line);
  if (sheet_.append) {
    text += header.text;
    text += sheet_.delimiter;
  }
  for (std::size_t column = 0; column < formulas_->size(); ++column) {
    if (column > 0) text += sheet_.delimiter;
    text += QuotedName((*formulas_)[column], sheet_.delimiter);
  }
  AppendBreak(sheet_.append && header.crlf, text);
  return text;
}

void SheetComputer::Compute(Chunk& chunk) {
  chunk.ClearResults();
  chunk.output.clear();
  ComputeLines(chunk);
  chunk.output_length = chunk.output.size();
}

void SheetComputer::ComputeLines(Chunk& chunk) {
  RowWalker rows(chunk.Text(), sheet_);
  std::string_view line;
  std::size_t lines = 0;
  bool header = sheet_.header && chunk.starts_input;
  while (rows.Next(line, lines)) {
    const std::size_t number = chunk.lines + 1;
    chunk.lines += lines;
    if (rows.Unclosed()) {
      chunk.notes.push_back({chunk.output.size(), number, kUnclosedQuoteMessage});
      chunk.stopped = true;
      return;
    }
    if (header) {
      header = false;
      continue;
    }
    const std::size_t kept = chunk.output.size();
    try {
      if (!ComputeLine(line, number, chunk)) return;
    } catch (...) {
      // Out of memory, as in ComputeChunk: the lines before this one are still written.
      chunk.output.resize(kept);
      chunk.failure = std::current_exception();
      return;
    }
  }
}

bool SheetComputer::ComputeLine(std::string_view line, std::size_t number, Chunk& chunk) {
  const SplitLine split = SplitBreak(line);
  // Only the delimiter's own character stays at the ends: a tab-separated row keeps its empty
  // first and last fields, which would otherwise move every value to another letter.
  const std::string_view row = TrimKeeping(split.text, sheet_.delimiter);
  std::string& out = chunk.output;
  // Without -a every line ends with LF, as the plain run's do.
  const bool crlf = sheet_.append && split.crlf;
  if (row.empty()) {
    // A blank line keeps its place with -a, so that output line N belongs to input line N.
    if (sheet_.append) {
      out += split.text;
      AppendBreak(crlf, out);
    }
    return true;
  }
  line_notes_.clear();
  bool readable = true;
  try {
    run_.ReadRow(row);
  } catch (const CalcError& error) {
    if (!sheet_.keep_going) {
      chunk.notes.push_back(
          {out.size(), number, FieldNote(error, sheet_.delimiter_given, sheet_.csv)});
      chunk.stopped = true;
      return false;
    }
    readable = false;
    chunk.field_failed = true;
    if (verbose_) line_notes_.push_back(FieldNote(error, sheet_.delimiter_given, sheet_.csv));
  }
  if (sheet_.append) {
    out += split.text;
    out += sheet_.delimiter;
  }
  if (readable) {
    AppendResults(out);
  } else {
    AppendErrors(out);
  }
  AppendBreak(crlf, out);
  for (std::string& message : line_notes_) {
    chunk.notes.push_back({out.size(), number, std::move(message)});
  }
  return true;
}

void SheetComputer::AppendResults(std::string& out) {
  for (std::size_t column = 0; column < run_.Columns(); ++column) {
    if (column > 0) out += sheet_.delimiter;
    try {
      const double value = run_.Evaluate(column);
      if (sheet_.decimals) {
        AppendNumberDecimals(value, *sheet_.decimals, out);
      } else {
        AppendNumber(value, out);
      }
    } catch (const CalcError& error) {
      out += kErrorLine;
      if (!verbose_) continue;
      // With several formulas a note says which one failed.
      std::string message = error.what();
      if (run_.Columns() > 1) message = "formula " + std::to_string(column + 1) + ": " + message;
      line_notes_.push_back(std::move(message));
    }
  }
}

void SheetComputer::AppendErrors(std::string& out) const {
  for (std::size_t column = 0; column < run_.Columns(); ++column) {
    if (column > 0) out += sheet_.delimiter;
    out += kErrorLine;
  }
}

}  // namespace batchcalc::cli
