// The production evaluator against the step-by-step reference: the same Double bit for bit, or
// the same error with the same message.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "calc/expression.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/support/reference_evaluator.h"

namespace {

// The outcome of one evaluation as comparable text: the result's bits or the error's type and
// message.
template <typename Evaluate>
std::string Outcome(Evaluate evaluate, std::string_view text) {
  try {
    return std::to_string(std::bit_cast<std::uint64_t>(evaluate(text)));
  } catch (const batchcalc::CalcError& error) {
    return std::string(typeid(error).name()) + ": " + error.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string actual = Outcome(batchcalc::EvaluateExpression, text);
  const std::string expected = Outcome(batchcalc::testing::ReferenceEvaluateExpression, text);
  batchcalc::fuzz::Require(actual == expected, "production and reference agree",
                           actual + " != " + expected);
  return 0;
}
