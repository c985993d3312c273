#include "cli/sheet.h"

#include "batch/csv.h"
#include "batch/line_walker.h"
#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/text.h"
#include "cli/chunk_rows.h"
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
class SheetRows {
 public:
  SheetRows(std::string_view text, const Sheet& sheet)
      : lines_(text, kFileLineBreak.ends), records_(text, sheet.delimiter), csv_(sheet.csv) {}
  // The rows of the chunk's text, by its quoted fields when its reader found them.
  SheetRows(const Chunk& chunk, const Sheet& sheet)
      : lines_(chunk.Text(), kFileLineBreak.ends),
        records_(chunk.quotes_known ? RecordWalker(chunk.Text(), sheet.delimiter, chunk.quoted)
                                    : RecordWalker(chunk.Text(), sheet.delimiter)),
        csv_(sheet.csv) {}

  // Sets `row` to the next row, without its LF; false once every row was given.
  bool Next(std::string_view& row) {
    if (!csv_) return lines_.Next(row);
    return records_.Next(row, breaks_);
  }

  // The line breaks inside the last row's quotes.
  std::size_t Breaks() const { return breaks_; }

  // The last row is a record whose quotes never close.
  bool Unclosed() const { return csv_ && records_.Unclosed(); }

 private:
  LineWalker lines_;
  RecordWalker records_;
  bool csv_;
  std::size_t breaks_ = 0;
};

// A record whose quotes never close holds the rest of the input: it stops the run whatever -k
// says.
class UnclosedQuote : public CalcError {
 public:
  UnclosedQuote() : CalcError(kUnclosedQuoteMessage) {}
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
  SheetRows rows(first.Text(), sheet_);
  std::string_view line;
  rows.Next(line);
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

// Every row is appended to the chunk's output, which it takes empty. A record of several lines
// counts them all, its notes naming the first.
class SheetComputer::Rows : public ChunkRows<SheetComputer::Rows> {
 public:
  Rows(SheetComputer& sheet, const SheetRows& rows, Chunk& chunk)
      : ChunkRows(chunk), sheet_(sheet), rows_(rows) {}

  // Counts the lines of the last row after its first, once the rows are run.
  void CountLastLines() {
    chunk_.lines += later_lines_;
    later_lines_ = 0;
  }

  std::size_t Written() const { return chunk_.output.size(); }
  void DropFrom(std::size_t written) {
    chunk_.output.resize(written);
    DropNotesAfter(written);
  }

  bool Start(std::string_view line) {
    chunk_.lines += later_lines_;
    later_lines_ = rows_.Breaks();
    CountLine();
    unclosed_ = rows_.Unclosed();
    const SplitLine split = SplitBreak(line);
    text_ = split.text;
    // Only the delimiter's own character stays at the ends: a tab-separated row keeps its empty
    // first and last fields, which would otherwise move every value to another letter.
    row_ = TrimKeeping(text_, sheet_.sheet_.delimiter);
    // Without -a every line ends with LF, as the plain run's do.
    crlf_ = sheet_.sheet_.append && split.crlf;
    if (!row_.empty()) return true;
    // A blank line keeps its place with -a, so that output line N belongs to input line N.
    if (sheet_.sheet_.append) {
      chunk_.output += text_;
      AppendBreak(crlf_, chunk_.output);
    }
    return false;
  }

  void ReadFields() {
    if (unclosed_) throw UnclosedQuote();
    sheet_.run_.ReadRow(row_);
  }

  void WriteResults() {
    sheet_.line_notes_.clear();
    WriteAppended();
    sheet_.AppendResults(chunk_.output);
    AppendBreak(crlf_, chunk_.output);
    for (const std::string& message : sheet_.line_notes_) Note(Written(), message);
  }

  bool KeepsGoing() const { return sheet_.sheet_.keep_going && !unclosed_; }

  std::string Hint(const CalcError& error) const {
    return FieldHint(error, sheet_.sheet_.delimiter_given, sheet_.sheet_.csv);
  }

  void WriteUnreadable(const CalcError& error) {
    chunk_.field_failed = true;
    WriteAppended();
    sheet_.AppendErrors(chunk_.output);
    AppendBreak(crlf_, chunk_.output);
    if (sheet_.verbose_) Note(Written(), FieldNote(error), Hint(error));
  }

 private:
  // With -a, the line as read and the delimiter before the results.
  void WriteAppended() {
    if (!sheet_.sheet_.append) return;
    chunk_.output += text_;
    chunk_.output += sheet_.sheet_.delimiter;
  }

  SheetComputer& sheet_;
  const SheetRows& rows_;
  std::size_t later_lines_ = 0;  // the lines of the last row after its first
  bool unclosed_ = false;        // the row's quotes never close
  std::string_view text_;        // the line without its break
  std::string_view row_;         // its fields
  bool crlf_ = false;            // the output line ends with CR LF
};

void SheetComputer::Compute(Chunk& chunk) {
  chunk.ClearResults();
  chunk.output.clear();
  SheetRows rows(chunk, sheet_);
  std::string_view header;
  if (sheet_.header && chunk.starts_input && rows.Next(header)) {
    chunk.lines += 1 + rows.Breaks();
    // The run stops at a header whose quotes never close, before any row.
    if (rows.Unclosed()) {
      chunk.notes.Add(0, 1, kUnclosedQuoteMessage);
      chunk.stopped = true;
      return;
    }
  }
  Rows computed(*this, rows, chunk);
  computed.Run(rows);
  computed.CountLastLines();
  chunk.output_length = chunk.output.size();
}

void SheetComputer::AppendResults(std::string& out) {
  for (std::size_t column = 0; column < run_.Columns(); ++column) {
    if (column > 0) out += sheet_.delimiter;
    double value = 0;
    if (run_.TryEvaluate(column, value)) {
      if (sheet_.decimals) {
        AppendNumberDecimals(value, *sheet_.decimals, out);
      } else {
        AppendNumber(value, out);
      }
      continue;
    }
    out += kErrorLine;
    if (!verbose_) continue;
    // With several formulas a note says which one failed.
    std::string message = run_.ErrorMessage(column);
    if (run_.Columns() > 1) message = "formula " + std::to_string(column + 1) + ": " + message;
    line_notes_.push_back(std::move(message));
  }
}

void SheetComputer::AppendErrors(std::string& out) const {
  for (std::size_t column = 0; column < run_.Columns(); ++column) {
    if (column > 0) out += sheet_.delimiter;
    out += kErrorLine;
  }
}

}  // namespace batchcalc::cli
