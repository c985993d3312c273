#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "cli/chunk.h"
#include "cli/options.h"

namespace batchcalc::cli {

// Rows as spreadsheets write them: any one delimiter, a header line, the results beside each line
// as read, several formulas in one pass, a fixed number of decimals, a run that goes on past a
// field that is not a number. Each formula's result for a row is the one the plain form gives.
class SheetComputer : public ChunkComputer {
 public:
  // Throws when a formula cannot be planned (out of memory, mostly).
  SheetComputer(const std::vector<std::string>& formulas, const Sheet& sheet, bool verbose);

  std::unique_ptr<ChunkComputer> Copy() const override;
  void Compute(Chunk& chunk) override;

  // The byte order mark of the first input with -a, and the header line with -H.
  std::string Preamble(const Chunk& first) const override;

 private:
  // The rows of one chunk, as the loop over rows computes them.
  class Rows;

  // The row's result in every column, the notes of those that failed in line_notes_.
  void AppendResults(std::string& out);
  // "error" in every column.
  void AppendErrors(std::string& out) const;

  ColumnsRun run_;
  // The formulas' texts, for the header and for the notes of several formulas.
  std::shared_ptr<const std::vector<std::string>> formulas_;
  Sheet sheet_;
  bool verbose_;
  std::vector<std::string> line_notes_;  // the notes of the line being computed
};

// The note for a CSV record whose quotes never close, at the line where the record begins.
inline constexpr char kUnclosedQuoteMessage[] =
    "A double quote opens a field here that never closes: the rest of the input is that field.";

// A header's name as RFC 4180 writes a field: in double quotes, each inner one doubled, when it
// holds the delimiter, a double quote or a line break. ("B*C", ',') -> "B*C";
// ("A,B", ',') -> "\"A,B\"".
std::string QuotedName(std::string_view name, char delimiter);

}  // namespace batchcalc::cli
