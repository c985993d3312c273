/*
 * Times number reading and formatting, evaluation, single rows and a whole text with Google
 * Benchmark. Inputs are prepared before each timed loop, and results go through DoNotOptimize so
 * that the compiler cannot drop the work.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/box_batch.h"
#include "calc/expression.h"
#include "calc/formula.h"
#include "calc/number_reading.h"
#include "calc/number_text.h"

namespace batchcalc {
namespace {

const std::vector<std::string> kFields = {
    "279.0", "-826.122", "0.5", "-562.7241", "1e20", "123456789012345678", "204.29533645397993"};
// Includes a sum that is not exactly 0.3 and the smallest positive double, 5e-324.
const std::vector<double> kValues = {1.0 / 3, -2078.8, 1e20, 0.1 + 0.2, 123456.789, 5e-324};

void BM_ReadNumber(benchmark::State& state) {
  const std::string& field = kFields[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(ReadNumber(field));
  state.SetLabel(field);
}
// DenseRange includes both ends, so 0 to 6 covers the seven fields. The upper bound must follow
// the array's size, since the index is not checked.
BENCHMARK(BM_ReadNumber)->DenseRange(0, 6);

void BM_FormatNumber(benchmark::State& state) {
  const double value = kValues[static_cast<std::size_t>(state.range(0))];
  std::string text;
  for (auto _ : state) {
    // AppendNumber appends, so without this the text would grow with every iteration.
    text.clear();
    AppendNumber(value, text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetLabel(text);
}
BENCHMARK(BM_FormatNumber)->DenseRange(0, 5);

void BM_EvaluateExpression(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EvaluateExpression("12+2*(23+3*34)"));
}
BENCHMARK(BM_EvaluateExpression);

void BM_EvaluateFormula(benchmark::State& state) {
  const std::vector<double> values = {12, 23, 34};
  // The formula is handed over as text in every iteration, so all work on it is timed.
  for (auto _ : state) benchmark::DoNotOptimize(EvaluateFormula(values, "A+2*(B+3*C)"));
}
BENCHMARK(BM_EvaluateFormula);

// One row of a run: a planned formula on short and on long fields, and a formula evaluated as
// text ("AB" glues two values).
struct RowCase {
  const char* label;
  const char* formula;
  const char* line;
};
// The fields of the long row have 18, 18 and 20 characters, above the 15 up to which
// RowValues::Read marks a value as short.
const RowCase kRows[] = {
    {"planned", "A+2*(B+3*C)", "353.399,-826.122,-936.0"},
    {"planned, long fields", "A+2*(B+3*C)",
     "2364803850550.4166,204.29533645397993,453298.6907176203317"},
    {"as text", "AB+2*(B+3*C)", "353.399,-826.122,-936.0"},
};

void BM_RunBatchRow(benchmark::State& state) {
  const RowCase& row = kRows[state.range(0)];
  // Built outside the loop, so the constructor's work on the formula is not part of the row's
  // time.
  BatchRun run(row.formula);
  std::string out;
  for (auto _ : state) {
    out.clear();
    run.ComputeLine(row.line, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(row.label);
}
BENCHMARK(BM_RunBatchRow)->DenseRange(0, 2);

// The window's batch run: the input box's text of 10,000 rows of three numbers to the output
// box's text, on one thread; the time is per row.
void BM_BoxTextRun(benchmark::State& state) {
  std::string input;
  for (int k = 0; k < 10000; ++k) {
    // Row 14, for example, is "14.14,-1.25,14".
    input += std::to_string(k % 1000) + "." + std::to_string(k % 97) + "," +
             std::to_string(-(k % 13)) + ".25," + std::to_string(k % 451) + "\r\n";
  }
  std::string output;
  for (auto _ : state) {
    // Empties output itself, and builds a new BatchRun each time, so that cost is spread over the
    // rows.
    RunBatchOnBoxText(input, "A+2*(B+3*C)", output);
    benchmark::DoNotOptimize(output.data());
  }
  // The factor must equal the number of rows built above, or the rate per row is wrong.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BoxTextRun);

}  // namespace
}  // namespace batchcalc
