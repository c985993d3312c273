#include "calc/formula.h"

#include <algorithm>

#include "calc/errors.h"
#include "calc/expression.h"
#include "calc/formula_scanner.h"
#include "calc/number_text.h"
#include "calc/text.h"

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

constexpr bool IsBlank(char folded) { return static_cast<unsigned char>(folded) <= ' '; }

// The substitution without its check: gives the rightmost letter without a value, or 0.
char Substitute(std::span<const double> values, std::string_view formula,
                std::string& substituted) {
  substituted.reserve(formula.size());
  char missing = 0;
  ScanFormula(
      formula, [&](char c) { substituted += c; },
      [&](std::size_t variable) {
        if (variable < values.size()) {
          AppendValue(values[variable], substituted);
        } else {
          missing = static_cast<char>('A' + variable);
        }
      });
  return missing;
}

}  // namespace

std::vector<std::string> LeftOutCharacters(std::string_view formula) {
  std::vector<std::string> left_out;
  // The character being gathered: one beyond ASCII comes byte by byte.
  std::string gathered;
  const auto end_gathered = [&] {
    if (!gathered.empty() &&
        std::find(left_out.begin(), left_out.end(), gathered) == left_out.end()) {
      left_out.push_back(gathered);
    }
    gathered.clear();
  };
  bool at_start = true;
  ScanFormula(
      formula,
      [&](char) {
        end_gathered();
        at_start = false;
      },
      [&](std::size_t) {
        end_gathered();
        at_start = false;
      },
      [&](char folded, std::string_view text) {
        if (!(text.size() == 1 && IsUtf8Continuation(text.front()))) end_gathered();
        if (IsBlank(folded)) return;
        const bool leading_equals = at_start && folded == '=';
        at_start = false;
        if (!leading_equals) gathered += text;
      });
  end_gathered();
  return left_out;
}

std::string SubstituteVariables(std::span<const double> values, std::string_view formula) {
  std::string substituted;
  const char missing = Substitute(values, formula, substituted);
  if (missing != 0) ThrowFailure(Failure::kUnknownVariable, std::string_view(&missing, 1));
  return substituted;
}

double EvaluateFormula(std::span<const double> values, std::string_view formula) {
  return EvaluateExpression(SubstituteVariables(values, formula));
}

Failure TryEvaluateFormula(std::span<const double> values, std::string_view formula, double& result,
                           std::string& detail) {
  std::string substituted;
  const char missing = Substitute(values, formula, substituted);
  if (missing != 0) {
    detail.assign(1, missing);
    return Failure::kUnknownVariable;
  }
  return TryEvaluateExpression(substituted, result, detail);
}

}  // namespace batchcalc
