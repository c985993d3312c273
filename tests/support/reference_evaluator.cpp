/*
 * Evaluates an expression by cleaning and checking its text, splitting it into a string of
 * brackets and operators and a list of numbers, then shrinking both until one number is left. Each
 * reduction finds an operator's operands by counting the operators up to it. The separate
 * substitution turns a formula's letters into value texts that the evaluator can read.
 */
#include "tests/support/reference_evaluator.h"

#include <cmath>
#include <vector>

#include "calc/errors.h"
#include "calc/number_reading.h"
#include "calc/number_text.h"
#include "calc/text.h"

namespace batchcalc::testing {

namespace {

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

std::string ReplaceAll(std::string text, std::string_view pattern, std::string_view by) {
  std::string result;
  std::size_t start = 0;
  for (std::size_t at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, start)) {
    result.append(text, start, at - start);
    result += by;
    start = at + pattern.size();
  }
  result.append(text, start);
  return result;
}

double Apply(char op, double a, double b) {
  double result = 0;
  if (op == '*') result = a * b;
  if (op == '/') {
    if (b == 0) throw FormulaError(kDivisionByZeroMessage);
    result = a / b;
  }
  if (op == '+') result = a + b;
  if (op == '-') result = a - b;
  if (std::isinf(result)) throw OverflowError();
  return result;
}

// The left operand's index is the number of operators before p, brackets not counted. For 2*(3+4)
// the operators are "*(+)" and p is 2, so k is 1: 3 and 4 become 7, leaving "*()" and 2, 7.
void ReduceAt(std::string& operators, std::vector<double>& operands, std::ptrdiff_t p) {
  const auto k = static_cast<std::size_t>(CountBinaryOperators(operators, p) - 1);
  operands[k] = Apply(operators[static_cast<std::size_t>(p)], operands[k], operands[k + 1]);
  operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  operators.erase(static_cast<std::size_t>(p), 1);
}

}  // namespace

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

double ReferenceEvaluateExpression(std::string_view text) {
  std::string expression;
  for (const char c : text) {
    if ((c >= '(' && c <= '+') || (c >= '-' && c <= '9')) expression += c;
  }
  // A minus at the start or after "(" gets a 0 as its left operand. One after another operator
  // does not, so "2*-3" fails the operator count below.
  if (!expression.empty() && expression[0] == '-') expression = "0" + expression;
  expression = ReplaceAll(expression, "(-", "(0-");

  int open = 0;
  // Needed for ")(", whose brackets balance in number only.
  bool closed_early = false;
  for (const char c : expression) {
    if (c == '(') ++open;
    if (c == ')' && --open < 0) closed_early = true;
  }
  if (open != 0 || closed_early) throw FormulaError(kUnbalancedBracketsMessage + expression);

  long numbers = 0, operators_count = 0, pairs = 0;
  for (std::size_t i = 0; i < expression.size(); ++i) {
    if (IsNumberChar(expression[i])) {
      if (i == 0 || !IsNumberChar(expression[i - 1])) ++numbers;
    } else {
      ++operators_count;
      if (expression[i] == '(') ++pairs;
    }
  }
  // Each pair adds two brackets, and n numbers need n - 1 operators: "2*(3+4)" has 4 = 2*1 + 3 -
  // 1. Empty text fails too (0 against -1), so operands[0] exists at the end.
  if (operators_count != 2 * pairs + numbers - 1)
    throw FormulaError(kOperatorCountMessage + expression);

  std::vector<double> operands;
  std::string operators;
  std::string run;
  // The added space ends a number that stands last.
  for (const char c : expression + " ") {
    if (IsNumberChar(c)) {
      run += c;
      continue;
    }
    if (!run.empty()) operands.push_back(ReadNumber(run));
    run.clear();
    if (c != ' ') operators += c;
  }

  for (std::size_t open_at; (open_at = operators.find('(')) != std::string::npos;) {
    const std::size_t c = operators.find(')');
    // The last "(" before the first ")" opens an innermost group, so no bracket lies between them.
    const std::size_t o = operators.rfind('(', c);
    if (c == o + 1) {
      operators.erase(o, 2);
      continue;
    }
    const auto first = static_cast<std::ptrdiff_t>(o + 1);
    const auto last = static_cast<std::ptrdiff_t>(c - 1);
    ReduceAt(operators, operands, FindOperator(operators, first, last));
  }
  while (!operators.empty()) {
    ReduceAt(operators, operands,
             FindOperator(operators, 0, static_cast<std::ptrdiff_t>(operators.size()) - 1));
  }
  return operands[0];
}

std::string ReferenceSubstitute(const double* values, std::size_t count, std::string_view formula) {
  std::string text = FoldToAscii(formula);
  for (char& c : text) c = UpperCaseAscii(c);
  // Going from the right, an inserted value is never scanned again, and the rightmost unknown
  // letter is the one reported.
  for (std::size_t p = text.size(); p-- > 0;) {
    const char c = text[p];
    const bool letter = c >= 'A' && c <= 'Z';
    const bool kept = letter || IsNumberChar(c) || c == '(' || c == ')' || c == '*' || c == '+' ||
                      c == '-' || c == '/';
    if (!kept) {
      text.erase(p, 1);
      continue;
    }
    if (!letter) continue;
    text.erase(p, 1);
    const auto index = static_cast<std::size_t>(c - 'A');
    if (index >= count) throw FormulaError(kUnknownVariableMessage + std::string(1, c));
    std::string value;
    if (p > 0 && text[p - 1] >= '0' && text[p - 1] <= '9') value += '*';
    // Brackets let the evaluator read the minus: "2A" with -3 becomes "2*(-3)".
    if (values[index] < 0) value += '(';
    // Positional, because the evaluator's cleaning drops letters and would turn "1E-5" into "1-5".
    AppendNumberPositional(values[index], value);
    if (values[index] < 0) value += ')';
    text.insert(p, value);
  }
  return text;
}

}  // namespace batchcalc::testing
