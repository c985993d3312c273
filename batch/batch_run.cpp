/*
 * Turns rows of fields into result text: a line is trimmed, its fields are read as numbers into a
 * RowValues, and the compiled formula is evaluated on them. Reading has to come first, since both
 * the result and the error message are made from the values of the row read last. A formula that
 * fails gives "error" for its row, whereas an unreadable field throws out to the caller.
 */
#include "batch/batch_run.h"

#include <algorithm>
#include <array>

#include "batch/csv.h"
#include "batch/split.h"
#include "calc/errors.h"
#include "calc/number_reading.h"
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

// With `named` 0b101, "1,x,3,y" gives the values 1, 0, 3 and a count of 3: "x" is cut but not
// read, and the shifted mask is zero before "y" is reached. A shorter record leaves a smaller
// count.
void RowValues::ReadNamed(std::string_view record, char delimiter, std::uint32_t named) {
  constexpr std::size_t kShortField = 15;
  count = 0;
  short_values = 0;
  CsvFields fields(record, delimiter);
  for (std::string_view raw; (named >> count) != 0 && fields.Next(raw); ++count) {
    values[count] = 0;
    if (((named >> count) & 1U) == 0) continue;
    const std::string_view text = fields.Text(unquoted);
    if (text.size() <= kShortField) short_values |= 1U << count;
    // A plain decimal is read where it stands, as in FieldCursor::NextValue.
    if (text.empty() || ReadLeadingDecimal(text, values[count]) != text.size()) {
      values[count] = ReadNumber(text);
    }
  }
}

ColumnsRun::ColumnsRun(const std::vector<std::string>& formulas, char separator, bool csv)
    : separator_(separator), csv_(csv) {
  formulas_.reserve(formulas.size());
  for (const std::string& formula : formulas) {
    formulas_.emplace_back(formula);
    // The union of the formulas' letters, so one reading of a row serves them all.
    named_ |= NamedFields(formula);
  }
}

void RunBatch(const std::vector<std::string>& input_lines, std::string_view formula,
              std::vector<std::string>& output_lines) {
  output_lines.clear();
  BatchRun run(formula);
  std::string result;
  for (const std::string& line : input_lines) {
    // ComputeLine appends, so the previous row's text has to go first.
    result.clear();
    if (run.ComputeLine(line, result) != BatchRun::Row::kBlank) output_lines.push_back(result);
  }
}

}  // namespace batchcalc
