#pragma once

#include <string>
#include <string_view>

namespace batchcalc::testing {

// The evaluator done the slow way, step by step: clean the text, check it, then reduce an operator
// string and an operand list one operator at a time, deleting as it goes. Quadratic, and simple
// enough to check by reading; the production evaluator must agree with it bit for bit.
double ReferenceEvaluateExpression(std::string_view text);

// The variable substitution done the slow way: letters replaced from the right end towards the
// start, each value text inserted where its letter stood.
std::string ReferenceSubstitute(const double* values, std::size_t count, std::string_view formula);

}  // namespace batchcalc::testing
