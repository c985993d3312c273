#include "calc/expression.h"

#include <cmath>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "calc/number_reading.h"

namespace batchcalc {

namespace {

constexpr bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }
constexpr bool IsOperatorChar(char c) {
  return c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/';
}
constexpr bool IsMultiplicative(char c) { return c == '*' || c == '/'; }

// Keeps only digits, ".", brackets and operators, and writes a 0 in front of every unary minus
// (the first character, or right after "("), so that every remaining minus is binary.
std::string Clean(std::string_view text) {
  std::string cleaned;
  cleaned.reserve(text.size() + 1);
  for (const char c : text) {
    if (!IsNumberChar(c) && !IsOperatorChar(c)) continue;
    if (c == '-' && (cleaned.empty() || cleaned.back() == '(')) cleaned += '0';
    cleaned += c;
  }
  return cleaned;
}

void CheckBrackets(const std::string& text) {
  std::ptrdiff_t open = 0;
  for (const char c : text) {
    if (c == '(') ++open;
    if (c == ')' && --open < 0) break;
  }
  if (open != 0) throw FormulaError(kUnbalancedBracketsMessage + text);
}

// Requires exactly one binary operator fewer than numbers; brackets come in pairs after
// CheckBrackets, so that is 2 * pairs + numbers - 1 operator characters.
void CheckOperatorCount(const std::string& text) {
  std::size_t numbers = 0;
  std::size_t operators = 0;
  std::size_t pairs = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsNumberChar(text[i])) {
      if (i == 0 || !IsNumberChar(text[i - 1])) ++numbers;
    } else {
      ++operators;
      if (text[i] == '(') ++pairs;
    }
  }
  if (numbers == 0 || operators != 2 * pairs + numbers - 1) {
    throw FormulaError(kOperatorCountMessage + text);
  }
}

double Apply(char op, double a, double b) {
  double result = 0;
  switch (op) {
    case '*':
      result = a * b;
      break;
    case '/':
      if (b == 0) throw FormulaError(kDivisionByZeroMessage);
      result = a / b;
      break;
    case '+':
      result = a + b;
      break;
    default:
      result = a - b;
      break;
  }
  if (std::isinf(result)) throw OverflowError();
  return result;
}

// The operands of a text that passed both checks, bound by its binary operators. Operator i sits
// between operands i and i + 1 and combines the two runs of operands that it separates; each run's
// value is kept at its first operand, so every reduction takes constant time.
class Reducer {
 public:
  Reducer(std::vector<double> operands, std::string operators)
      : value_(std::move(operands)),
        operator_(std::move(operators)),
        run_start_(value_.size()),
        run_end_(value_.size()) {
    for (std::size_t i = 0; i < value_.size(); ++i) run_start_[i] = run_end_[i] = i;
  }

  // Applies the pending operators of one bracket group, or of the top level: every "*" and "/"
  // from left to right, then every "+" and "-" from left to right.
  void ReduceGroup(const std::size_t* first, const std::size_t* last) {
    for (const std::size_t* op = first; op != last; ++op) {
      if (IsMultiplicative(operator_[*op])) Reduce(*op);
    }
    for (const std::size_t* op = first; op != last; ++op) {
      if (!IsMultiplicative(operator_[*op])) Reduce(*op);
    }
  }

  double Result() const { return value_[0]; }

 private:
  void Reduce(std::size_t op) {
    const std::size_t left = run_start_[op];
    const std::size_t right_end = run_end_[op + 1];
    value_[left] = Apply(operator_[op], value_[left], value_[op + 1]);
    run_end_[left] = right_end;
    run_start_[right_end] = left;
  }

  std::vector<double> value_;
  std::string operator_;
  std::vector<std::size_t> run_start_;  // indexed by a run's last operand
  std::vector<std::size_t> run_end_;    // indexed by a run's first operand
};

}  // namespace

double EvaluateExpression(std::string_view text) {
  const std::string expression = Clean(text);
  CheckBrackets(expression);
  CheckOperatorCount(expression);

  // Every number is read before the first operation, so a bad number is reported before any
  // arithmetic error.
  std::vector<double> operands;
  std::string binary_operators;
  for (std::size_t i = 0; i < expression.size();) {
    if (IsNumberChar(expression[i])) {
      std::size_t end = i;
      while (end < expression.size() && IsNumberChar(expression[end])) ++end;
      operands.push_back(ReadNumber(std::string_view(expression).substr(i, end - i)));
      i = end;
    } else {
      if (expression[i] != '(' && expression[i] != ')') binary_operators += expression[i];
      ++i;
    }
  }

  // Groups are finished in the order of their closing brackets, each before anything outside it.
  Reducer reducer(std::move(operands), std::move(binary_operators));
  std::vector<std::size_t> pending;
  std::vector<std::size_t> group_start;
  std::size_t next_operator = 0;
  for (const char c : expression) {
    if (c == '(') {
      group_start.push_back(pending.size());
    } else if (c == ')') {
      reducer.ReduceGroup(pending.data() + group_start.back(), pending.data() + pending.size());
      pending.resize(group_start.back());
      group_start.pop_back();
    } else if (!IsNumberChar(c)) {
      pending.push_back(next_operator++);
    }
  }
  reducer.ReduceGroup(pending.data(), pending.data() + pending.size());
  return reducer.Result();
}

std::ptrdiff_t FindOperator(std::string_view text, std::ptrdiff_t first, std::ptrdiff_t last) {
  if (last < first) return kNoOperator;
  for (std::ptrdiff_t i = first; i <= last; ++i) {
    if (IsMultiplicative(text[static_cast<std::size_t>(i)])) return i;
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
