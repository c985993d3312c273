#include "batch/batch_run.h"

#include <algorithm>
#include <array>

#include "batch/split.h"
#include "calc/number_text.h"
#include "calc/text.h"

namespace batchcalc {

BatchRun::BatchRun(std::string_view formula) : formula_(formula) {}

BatchRun::Row BatchRun::ComputeLine(std::string_view line, std::string& out) {
  const std::string_view row = Trim(line);
  if (row.empty()) return Row::kBlank;
  ReadRow(row);
  return AppendResult(out);
}

BatchRun::Row BatchRun::ComputeLine(std::string_view line, char*& at) {
  const std::string_view row = Trim(line);
  if (row.empty()) return Row::kBlank;
  // Reading the fields is not guarded: a field that is no number ends the whole run.
  ReadRow(row);
  return WriteResult(at);
}

BatchRun::Row BatchRun::AppendResult(std::string& out) {
  std::array<char, kLineRoom> text;
  char* at = text.data();
  const Row row = WriteResult(at);
  out.append(text.data(), static_cast<std::size_t>(at - text.data()));
  return row;
}

ColumnsRun::ColumnsRun(const std::vector<std::string>& formulas, char separator)
    : separator_(separator) {
  formulas_.reserve(formulas.size());
  for (const std::string& formula : formulas) formulas_.emplace_back(formula);
}

void RunBatch(const std::vector<std::string>& input_lines, std::string_view formula,
              std::vector<std::string>& output_lines) {
  output_lines.clear();
  BatchRun run(formula);
  std::string result;
  for (const std::string& line : input_lines) {
    result.clear();
    if (run.ComputeLine(line, result) != BatchRun::Row::kBlank) output_lines.push_back(result);
  }
}

}  // namespace batchcalc
