#include "calc/expression.h"

#include <vector>

#include "calc/reduction.h"

namespace batchcalc {

double EvaluateExpression(std::string_view text) {
  const std::string expression = CleanExpression(text);
  CheckExpression(expression);

  // Every number is read before the first operation, so a bad number is reported before any
  // arithmetic error.
  std::vector<double> operands = ReadOperands(expression);
  return RunReduction(PlanReduction(expression), operands);
}

}  // namespace batchcalc
