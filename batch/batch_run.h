#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/split.h"
#include "calc/compiled_formula.h"
#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/text.h"

namespace batchcalc {

inline constexpr char kFieldSeparator = ',';
inline constexpr std::string_view kErrorLine = "error";
// The room a line's text needs when written at a pointer, without its line break.
inline constexpr std::size_t kLineRoom = kNumberTextRoom;
static_assert(kErrorLine.size() <= kLineRoom);
// What the error box of the window and the page says when memory ran out during a run; the lines
// before it stay.
inline constexpr char kOutOfMemoryMessage[] = "内存不足，批量计算已停止";

// The values of a row that a letter can name, read from all of its fields.
struct RowValues {
  // Reads every field of a trimmed, non-blank row. Throws ConversionError or OverflowError when a
  // field cannot be read as a Double. Every field is read, but only the first 26 values can be
  // named by a letter. Inline: the plain run's rows spend most of their time here.
  void Read(std::string_view row, char separator) {
    // A field this short cannot hold more significant digits than a number's text has.
    constexpr auto kShortField = static_cast<std::size_t>(kSignificantDigits);
    count = 0;
    short_values = 0;
    FieldCursor fields(row, separator);
    double value = 0;
    for (std::string_view field; fields.NextValue(field, value);) {
      if (count == values.size()) continue;
      if (field.size() <= kShortField) short_values |= 1U << count;
      values[count++] = value;
    }
  }

  // Reads a CSV record (batch/csv.h), only the fields that `named` names (bit k: values[k]); the
  // others count but are never read, and none is looked at after the last one named. Throws as
  // Read.
  void ReadNamed(std::string_view record, char delimiter, std::uint32_t named);

  std::span<const double> Values() const { return {values.data(), count}; }

  std::array<double, 26> values{};  // the first fields, those a letter can name
  std::size_t count = 0;
  std::uint32_t short_values = 0;  // bit k: values[k] was read from a text of at most 15 bytes
  std::string unquoted;            // a field's text with its doubled quotes undone
};

// One batch run of one formula over rows given one at a time.
class BatchRun {
 public:
  enum class Row { kBlank, kValue, kError };

  explicit BatchRun(std::string_view formula);

  // Computes one input line. A line that is blank after trimming gives kBlank and appends nothing.
  // Otherwise appends the result's text, or "error" when the formula engine gives one of its
  // errors (kError; the message is then LastError()), without a line break.
  // Throws ConversionError or OverflowError, appending nothing, when a field cannot be read as a
  // Double: that ends the whole run. So does std::bad_alloc: running out of memory is no result
  // of the row, and the run cannot go on.
  Row ComputeLine(std::string_view line, std::string& out);

  // As ComputeLine, writing the text at `at`, which has room for kLineRoom bytes, and moving `at`
  // to its end.
  Row ComputeLine(std::string_view line, char*& at);

  // ComputeLine in its two steps, for a loop over rows (RunRows) that handles a field which
  // cannot be read. ReadRow reads the fields of a trimmed, non-blank row and throws as
  // RowValues::Read; WriteResult then writes the row's result or "error" at `at` as ComputeLine
  // does and gives kValue or kError. Inline: the plain run's rows spend their time here.
  void ReadRow(std::string_view row) { row_.Read(row, kFieldSeparator); }
  Row WriteResult(char*& at) {
    double value = 0;
    if (formula_.TryEvaluate(row_.Values(), row_.short_values, value)) [[likely]] {
      at = WriteNumber(value, at);
      return Row::kValue;
    }
    at = std::copy(kErrorLine.begin(), kErrorLine.end(), at);
    return Row::kError;
  }
  // As WriteResult, appending the text to `out`.
  Row AppendResult(std::string& out);

  // The message of the row that gave "error", made from its values: only for the last line
  // computed, before the next. A run that shows no message spends nothing on it.
  std::string LastError() {
    std::string message;
    AppendLastError(message);
    return message;
  }
  void AppendLastError(std::string& out) {
    formula_.AppendErrorMessage(row_.Values(), row_.short_values, out);
  }

 private:
  CompiledFormula formula_;
  RowValues row_;
};

// What the kinds of rows of one formula share in a loop over rows (RunRows): the window's and the
// tool's plain run. A row is a line trimmed, a blank one gives nothing, and a field that cannot be
// read always stops the run. The kind that derives from this writes the results and says how the
// run stops.
class OneFormulaRows {
 public:
  explicit OneFormulaRows(BatchRun& run) : run_(run) {}

  bool Start(std::string_view line) {
    row_ = Trim(line);
    return !row_.empty();
  }
  void ReadFields() { run_.ReadRow(row_); }
  static bool KeepsGoing() { return false; }
  static void WriteUnreadable(const CalcError& /*error*/) {}

 protected:
  BatchRun& run_;

 private:
  std::string_view row_;
};

// Several formulas over the same rows, whose fields are separated by any one byte: each row's
// fields are read once for all of them. With `csv` the rows are CSV records, of which only the
// fields that the formulas name are read.
class ColumnsRun {
 public:
  ColumnsRun(const std::vector<std::string>& formulas, char separator, bool csv = false);

  // Reads the fields of a trimmed, non-blank row; throws as RowValues::Read.
  void ReadRow(std::string_view row) {
    if (csv_) {
      row_.ReadNamed(row, separator_, named_);
    } else {
      row_.Read(row, separator_);
    }
  }

  // The value of formula `column` for the row read last. Throws the formula engine's CalcError.
  double Evaluate(std::size_t column) {
    return formulas_[column].Evaluate(row_.Values(), row_.short_values);
  }

  // As Evaluate without throwing: false where it throws; ErrorMessage then says why.
  bool TryEvaluate(std::size_t column, double& result) {
    return formulas_[column].TryEvaluate(row_.Values(), row_.short_values, result);
  }
  std::string ErrorMessage(std::size_t column) {
    return formulas_[column].ErrorMessage(row_.Values(), row_.short_values);
  }

  std::size_t Columns() const { return formulas_.size(); }

 private:
  std::vector<CompiledFormula> formulas_;
  char separator_;
  bool csv_;
  std::uint32_t named_ = 0;  // the fields that a formula names
  RowValues row_;
};

// The batch run in its reference form, over a list of lines: empties `output_lines`, then appends
// one line per non-blank input line, the result's text or "error". A field that cannot be read,
// or running out of memory, throws out; the lines appended before it stay. The programs run rows
// through BatchRun one at a time instead (RunBatchOnBoxText for a box's text); the tests and fuzz
// targets use this form.
void RunBatch(const std::vector<std::string>& input_lines, std::string_view formula,
              std::vector<std::string>& output_lines);

}  // namespace batchcalc
