#pragma once

#include <string>
#include <string_view>

#include "calc/errors.h"

namespace batchcalc {

// Evaluates decimal numbers with + - * / and round brackets; every other character is dropped
// first. A minus is unary only at the start and right after "(". Operands are taken in order
// and bound by the operators in order, whatever brackets stand between them, so "(1+)2" is 3.
// Throws FormulaError (unbalanced brackets, operator count, division by zero), ConversionError for
// a run such as "1..2", OverflowError for a number or result beyond the Double range.
double EvaluateExpression(std::string_view text);

// As EvaluateExpression without throwing: the error it would throw, or kNone with the value in
// `result`. `detail` is then what the error's message quotes (FailureMessage).
Failure TryEvaluateExpression(std::string_view text, double& result, std::string& detail);

}  // namespace batchcalc
