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

std::ptrdiff_t FindOperator(std::string_view text, std::ptrdiff_t first, std::ptrdiff_t last) {
  if (last < first) return kNoOperator;
  for (std::ptrdiff_t i = first; i <= last; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c == '*' || c == '/') return i;
  }
  return first;
}

std::ptrdiff_t CountBinaryOperators(std::string_view text, std::ptrdiff_t last) {
  std::ptrdiff_t count = 0;
  for (std::ptrdiff_t i = 0; i <= last; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c != '(' && c != ')') ++count;
  }
  return count;
}

}  // namespace batchcalc
