// The arithmetic evaluator on arbitrary bytes: a finite Double or one of its described errors.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "calc/expression.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace batchcalc::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Require(std::isfinite(batchcalc::EvaluateExpression(text)), "finite result", text);
  } catch (const batchcalc::CalcError& error) {
    RequireEvaluatorError(error);
  }
  return 0;
}
