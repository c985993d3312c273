#include "calc/formula.h"

#include "calc/errors.h"
#include "calc/expression.h"
#include "calc/formula_scanner.h"
#include "calc/number_text.h"

namespace batchcalc {

namespace {

// A value as the evaluator reads it back: never in "E" notation, which it does not know, and a
// negative value in brackets, where its minus is unary whatever operator stands before it.
void AppendValue(double value, std::string& out) {
  if (value < 0) {
    out += '(';
    AppendNumberPositional(value, out);
    out += ')';
  } else {
    AppendNumberPositional(value, out);
  }
}

}  // namespace

std::string SubstituteVariables(std::span<const double> values, std::string_view formula) {
  std::string substituted;
  substituted.reserve(formula.size());
  char missing = 0;
  ScanFormula(
      formula, [&](char c) { substituted += c; },
      [&](std::size_t variable) {
        if (variable < values.size()) {
          AppendValue(values[variable], substituted);
        } else {
          // The rightmost letter without a value is the one reported.
          missing = static_cast<char>('A' + variable);
        }
      });
  if (missing != 0) throw FormulaError(kUnknownVariableMessage + std::string(1, missing));
  return substituted;
}

double EvaluateFormula(std::span<const double> values, std::string_view formula) {
  return EvaluateExpression(SubstituteVariables(values, formula));
}

}  // namespace batchcalc
