// Variable substitution and evaluation of arbitrary formulas over arbitrary rows.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/formula.h"
#include "tests/fuzz/fuzz_checks.h"

namespace batchcalc::fuzz {
namespace {

// The unknown-letter error names one letter A..Z that the row has no value for.
void RequireUnknownLetter(std::string_view message, std::size_t value_count) {
  // Cutting by the prefix's length relies on the caller having matched it with starts_with; what
  // remains must be the letter alone.
  const std::string_view letter = message.substr(std::string_view(kUnknownVariableMessage).size());
  Require(letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z', "unknown letter named",
          message);
  // Letters count from A as index 0: with two values, C (2) passes, while B (1) would fail because
  // the row has a value for it.
  Require(static_cast<std::size_t>(letter[0] - 'A') >= value_count, "letter has no value", message);
}

}  // namespace
}  // namespace batchcalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace batchcalc::fuzz;
  std::vector<double> values;
  std::string_view formula;
  // An empty row is accepted with no values, so formulas without a row are tried too.
  if (!SplitRowAndFormula(std::string_view(reinterpret_cast<const char*>(data), size), values,
                          formula)) {
    return 0;
  }
  try {
    Require(std::isfinite(batchcalc::EvaluateFormula(values, formula)), "finite result", formula);
  } catch (const batchcalc::FormulaError& error) {
    const std::string_view message = error.what();
    // RequireEvaluatorError aborts on an unknown-letter message, so that one is told apart first.
    if (message.starts_with(batchcalc::kUnknownVariableMessage)) {
      RequireUnknownLetter(message, values.size());
    } else {
      RequireEvaluatorError(error);
    }
  } catch (const batchcalc::CalcError& error) {
    RequireEvaluatorError(error);
  }
  return 0;
}
