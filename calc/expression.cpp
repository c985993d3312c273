#include "calc/expression.h"

#include <vector>

#include "calc/reduction.h"

namespace batchcalc {

double EvaluateExpression(std::string_view text) {
  double result = 0;
  std::string detail;
  const Failure failure = TryEvaluateExpression(text, result, detail);
  if (failure != Failure::kNone) ThrowFailure(failure, detail);
  return result;
}

Failure TryEvaluateExpression(std::string_view text, double& result, std::string& detail) {
  std::string expression = CleanExpression(text);
  if (const Failure failure = CheckFailure(expression); failure != Failure::kNone) {
    detail = std::move(expression);
    return failure;
  }

  // Every number is read before the first operation, so a bad number is reported before any
  // arithmetic error.
  std::vector<double> operands;
  std::string_view failed;
  if (const Failure failure = TryReadOperands(expression, operands, failed);
      failure != Failure::kNone) {
    detail = failed;
    return failure;
  }
  return CheckedReduction(PlanReduction(expression), operands, result);
}

}  // namespace batchcalc
