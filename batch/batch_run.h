#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compiled_formula.h"

namespace batchcalc {

inline constexpr char kFieldSeparator = ',';
inline constexpr std::string_view kErrorLine = "error";
// What the error box of the window and the page says when memory ran out during a run; the lines
// before it stay.
inline constexpr char kOutOfMemoryMessage[] = "内存不足，批量计算已停止";

// One batch run of one formula over rows given one at a time.
class BatchRun {
 public:
  enum class Row { kBlank, kValue, kError };

  explicit BatchRun(std::string_view formula);

  // Computes one input line. A line that is blank after trimming gives kBlank and appends nothing.
  // Otherwise appends the result's text, or "error" when the formula engine raised one of its
  // errors (kError; the message is then LastError()), without a line break.
  // Throws ConversionError or OverflowError, appending nothing, when a field cannot be read as a
  // Double: that ends the whole run. So does std::bad_alloc: running out of memory is no result
  // of the row, and the run cannot go on.
  Row ComputeLine(std::string_view line, std::string& out);

  // The message of the last row that gave "error".
  const std::string& LastError() const { return last_error_; }

 private:
  CompiledFormula formula_;
  std::array<double, 26> values_{};  // the first fields, those a letter can name
  std::string last_error_;
};

// The batch run in its reference form, over a list of lines: empties `output_lines`, then appends
// one line per non-blank input line, the result's text or "error". A field that cannot be read,
// or running out of memory, throws out; the lines appended before it stay. The programs run rows
// through BatchRun one at a time instead (RunBatchOnBoxText for a box's text); the tests and fuzz
// targets use this form.
void RunBatch(const std::vector<std::string>& input_lines, std::string_view formula,
              std::vector<std::string>& output_lines);

}  // namespace batchcalc
