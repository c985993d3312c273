// The one-pass substitution against the right-to-left reference: the same arithmetic text or the
// same error, and then the same result from both evaluators.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/formula.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/support/reference_evaluator.h"

namespace {

template <typename Compute>
std::string Outcome(Compute compute) {
  // An error becomes its message without its type, so two sides that throw different types with
  // the same message still agree.
  try {
    return compute();
  } catch (const batchcalc::CalcError& error) {
    return std::string("error: ") + error.what();
  }
}

// Comparing bits tells 0.0 from -0.0, which == would treat as equal.
std::string Bits(double value) { return std::to_string(std::bit_cast<std::uint64_t>(value)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace batchcalc;
  std::vector<double> values;
  std::string_view formula;
  if (!fuzz::SplitRowAndFormula(std::string_view(reinterpret_cast<const char*>(data), size), values,
                                formula)) {
    return 0;
  }
  const std::string text = Outcome([&] { return SubstituteVariables(values, formula); });
  const std::string reference_text =
      Outcome([&] { return testing::ReferenceSubstitute(values.data(), values.size(), formula); });
  // Checked before any evaluation, so a difference in substitution is reported with both texts,
  // not as two bit patterns.
  fuzz::Require(text == reference_text, "substitutions agree", text + " != " + reference_text);

  const std::string result = Outcome([&] { return Bits(EvaluateFormula(values, formula)); });
  // The reference substitutes again inside the lambda, so an error from either step becomes this
  // side's outcome; reference_text may hold an error message instead of arithmetic.
  const std::string reference_result = Outcome([&] {
    return Bits(testing::ReferenceEvaluateExpression(
        testing::ReferenceSubstitute(values.data(), values.size(), formula)));
  });
  fuzz::Require(result == reference_result, "results agree", result + " != " + reference_result);
  return 0;
}
