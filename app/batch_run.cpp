/*
 * Turns each non-blank input line into one output line: the line is split, its fields are read as
 * numbers and the formula is evaluated on them. A failed evaluation gives kErrorLine and the run
 * goes on, while an exception from ReadNumber leaves RunBatch with the earlier lines kept.
 */
#include "app/batch_run.h"

#include "calc/errors.h"
#include "calc/formula.h"
#include "calc/number_reading.h"
#include "calc/number_text.h"
#include "calc/text.h"

namespace batchcalc {

BatchRun::BatchRun(std::string_view formula) : formula_(formula) {}

BatchRun::Row BatchRun::ComputeLine(std::string_view line, std::string& out) {
  const std::string_view row = Trim(line);
  if (row.empty()) return Row::kBlank;

  // Reading the fields is not guarded: a field that is no number ends the whole run.
  SplitByChar(row, kFieldSeparator, fields_);
  // fields_ and values_ are members so that later rows reuse their storage.
  values_.resize(fields_.size());
  for (std::size_t k = 0; k < fields_.size(); ++k) values_[k] = ReadNumber(fields_[k]);

  try {
    const double result = EvaluateFormula(values_, formula_);
    AppendNumber(result, out);
    return Row::kValue;
  } catch (const std::exception& error) {
    last_error_ = error.what();
  }
  out += kErrorLine;
  return Row::kError;
}

void RunBatch(const std::vector<std::string>& input_lines, std::string_view formula,
              std::vector<std::string>& output_lines) {
  output_lines.clear();
  BatchRun run(formula);
  std::string result;
  for (const std::string& line : input_lines) {
    // ComputeLine appends, so the previous row's text must go first.
    result.clear();
    if (run.ComputeLine(line, result) != BatchRun::Row::kBlank) output_lines.push_back(result);
  }
}

}  // namespace batchcalc
