#include "calc/formula.h"

#include "calc/errors.h"
#include "calc/expression.h"
#include "calc/number_text.h"
#include "calc/text.h"

namespace batchcalc {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsVariable(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsFormulaChar(char c) {
  return IsDigit(c) || IsVariable(c) || c == '(' || c == ')' || c == '*' || c == '+' || c == '-' ||
         c == '.' || c == '/';
}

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
  std::string upper = FoldFullWidth(formula);
  UpperCaseAscii(upper);

  std::string substituted;
  substituted.reserve(upper.size());
  char missing = 0;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    if (!IsFormulaChar(c)) continue;
    if (!IsVariable(c)) {
      substituted += c;
      continue;
    }
    const auto index = static_cast<std::size_t>(c - 'A');
    if (index >= values.size()) {
      missing = c;  // the rightmost letter without a value is the one reported
      continue;
    }
    // The digit test looks at what was typed right before the letter, removed characters included.
    if (i > 0 && IsDigit(upper[i - 1])) substituted += '*';
    AppendValue(values[index], substituted);
  }
  if (missing != 0) throw FormulaError(kUnknownVariableMessage + std::string(1, missing));
  return substituted;
}

double EvaluateFormula(std::span<const double> values, std::string_view formula) {
  return EvaluateExpression(SubstituteVariables(values, formula));
}

}  // namespace batchcalc
