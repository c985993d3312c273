// One batch run over many rows against each row evaluated on its own by EvaluateFormula: the same
// line ("error" included), the same reason for an error, and the same message for a field that
// cannot be read. A run may prepare the formula once and keep state between rows; a row evaluated
// on its own has none.
//
// Input: the formula up to the first "\n", then the rows, one a line.
#include <cstdint>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/split.h"
#include "calc/formula.h"
#include "calc/number_reading.h"
#include "calc/number_text.h"
#include "calc/text.h"
#include "tests/fuzz/fuzz_checks.h"

namespace batchcalc::fuzz {
namespace {

struct Outcome {
  bool ends_run = false;
  std::string line;    // the output line, or the message that ends the run
  std::string reason;  // why the row gave "error"
};

// The row on its own: trim, split, read every field, evaluate, write the result.
Outcome ComputeAlone(std::string_view formula, std::string_view line) {
  Outcome outcome;
  std::vector<double> values;
  try {
    for (const std::string_view field : SplitByChar(Trim(line), kFieldSeparator)) {
      values.push_back(ReadNumber(field));
    }
  } catch (const CalcError& error) {
    outcome.ends_run = true;
    outcome.line = error.what();
    return outcome;
  }
  try {
    outcome.line = FormatNumber(EvaluateFormula(values, formula));
  } catch (const CalcError& error) {
    outcome.line = kErrorLine;
    outcome.reason = error.what();
  }
  return outcome;
}

Outcome ComputeInRun(BatchRun& run, std::string_view line) {
  Outcome outcome;
  try {
    if (run.ComputeLine(line, outcome.line) == BatchRun::Row::kError) {
      outcome.reason = run.LastError();
    }
  } catch (const CalcError& error) {
    outcome.ends_run = true;
    outcome.line = error.what();
  }
  return outcome;
}

}  // namespace
}  // namespace batchcalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace batchcalc;
  using namespace batchcalc::fuzz;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  const std::string_view formula = input.substr(0, newline);
  input.remove_prefix(newline + 1);

  BatchRun run(formula);
  while (!input.empty()) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    if (Trim(line).empty()) continue;
    const Outcome alone = ComputeAlone(formula, line);
    const Outcome in_run = ComputeInRun(run, line);
    Require(in_run.ends_run == alone.ends_run, "the same rows end the run", line);
    Require(in_run.line == alone.line, "the same line", in_run.line + " != " + alone.line);
    Require(in_run.reason == alone.reason, "the same reason",
            in_run.reason + " != " + alone.reason);
    if (alone.ends_run) break;
  }
  return 0;
}
