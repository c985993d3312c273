#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace batchcalc::testing {

// The step-by-step forms of the formula engine. The product evaluates by planning every operator
// application of a text once (calc/reduction.h) and, where it can, once for a whole run
// (calc/compiled_formula.h); these forms delete as they go and serve as the tests' reference.

inline constexpr std::ptrdiff_t kNoOperator = -1;

// The index of the first "*" or "/" in text[first..last]; `first` when there is none;
// kNoOperator when last < first.
std::ptrdiff_t FindOperator(std::string_view text, std::ptrdiff_t first, std::ptrdiff_t last);

// How many characters of text[0..last] are neither "(" nor ")"; 0 when last < 0.
std::ptrdiff_t CountBinaryOperators(std::string_view text, std::ptrdiff_t last);

// The evaluator done the slow way, step by step: clean the text, check it, then reduce an operator
// string and an operand list one operator at a time, deleting as it goes. Quadratic, and simple
// enough to check by reading; the production evaluator must agree with it bit for bit.
double ReferenceEvaluateExpression(std::string_view text);

// The variable substitution done the slow way: letters replaced from the right end towards the
// start, each value text inserted where its letter stood.
std::string ReferenceSubstitute(const double* values, std::size_t count, std::string_view formula);

}  // namespace batchcalc::testing
