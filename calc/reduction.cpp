#include "calc/reduction.h"

#include <cmath>
#include <numeric>

#include "calc/errors.h"
#include "calc/formula_scanner.h"
#include "calc/number_reading.h"

namespace batchcalc {

namespace {

bool BracketsPair(const std::string& text) {
  std::ptrdiff_t open = 0;
  for (const char c : text) {
    if (c == '(') ++open;
    if (c == ')' && --open < 0) break;
  }
  return open == 0;
}

// With balanced brackets, one binary operator fewer than numbers means
// 2 * pairs + numbers - 1 operator characters.
bool OperatorsCountRight(const std::string& text) {
  std::size_t numbers = 0;
  std::size_t operators = 0;
  std::size_t pairs = 0;
  ScanArithmetic(text, [&](const ArithmeticToken& token) {
    if (token.IsNumber()) {
      ++numbers;
    } else {
      ++operators;
      if (token.Symbol() == '(') ++pairs;
    }
  });
  return numbers != 0 && operators == 2 * pairs + numbers - 1;
}

// Binary operator i stands between operands i and i + 1 and joins the two runs of operands it
// separates; a run's value lives at its first operand, so every step is planned in constant time.
class Planner {
 public:
  Planner(std::string operators, std::size_t operands)
      : operator_(std::move(operators)), run_start_(operands), run_end_(operands) {
    std::iota(run_start_.begin(), run_start_.end(), std::uint32_t{0});
    std::iota(run_end_.begin(), run_end_.end(), std::uint32_t{0});
    steps_.reserve(operator_.size());
  }

  void PlanGroup(const std::uint32_t* first, const std::uint32_t* last) {
    for (const std::uint32_t* op = first; op != last; ++op) {
      if (IsMultiplicative(operator_[*op])) Plan(*op);
    }
    for (const std::uint32_t* op = first; op != last; ++op) {
      if (!IsMultiplicative(operator_[*op])) Plan(*op);
    }
  }

  std::vector<ReductionStep> TakeSteps() { return std::move(steps_); }

 private:
  void Plan(std::uint32_t op) {
    const std::uint32_t left = run_start_[op];
    const std::uint32_t right_end = run_end_[op + 1];
    steps_.push_back({operator_[op], left, op + 1});
    run_end_[left] = right_end;
    run_start_[right_end] = left;
  }

  std::string operator_;
  // Operands are numbered as the steps number them.
  std::vector<std::uint32_t> run_start_;  // indexed by a run's last operand
  std::vector<std::uint32_t> run_end_;    // indexed by a run's first operand
  std::vector<ReductionStep> steps_;
};

// One step's arithmetic, without its checks.
double Combine(char op, double a, double b) {
  switch (op) {
    case '*':
      return a * b;
    case '/':
      return a / b;
    case '+':
      return a + b;
    default:
      return a - b;
  }
}

// One step's arithmetic with its checks: a divisor of zero, or a result beyond the Double range.
Failure CheckedCombine(char op, double a, double b, double& result) {
  if (op == '/' && b == 0) return Failure::kDivisionByZero;
  result = Combine(op, a, b);
  return std::isinf(result) ? Failure::kOverflow : Failure::kNone;
}

// Applies the steps in order with `apply` and returns operand 0. The last result is taken from
// where it was computed, not read back from memory, by the step that uses it, mostly the next:
// every row's steps depend on each other, and a round trip through memory would add to each.
template <typename ApplyStep>
double Reduce(std::span<const ReductionStep> steps, std::span<double> operands, ApplyStep apply) {
  constexpr std::uint32_t kNone = ~std::uint32_t{0};
  double last = 0;
  std::uint32_t last_at = kNone;
  for (const ReductionStep& step : steps) {
    const double left = step.left == last_at ? last : operands[step.left];
    const double right = step.right == last_at ? last : operands[step.right];
    last = apply(step.op, left, right);
    last_at = step.left;
    operands[step.left] = last;
  }
  return last_at == 0 ? last : operands[0];
}

}  // namespace

std::string CleanExpression(std::string_view text) {
  std::string cleaned;
  cleaned.reserve(text.size() + 1);
  for (const char c : text) AppendCleaned(c, cleaned);
  return cleaned;
}

Failure CheckFailure(const std::string& cleaned) {
  if (!BracketsPair(cleaned)) return Failure::kUnbalancedBrackets;
  if (!OperatorsCountRight(cleaned)) return Failure::kOperatorCount;
  return Failure::kNone;
}

void CheckExpression(const std::string& cleaned) {
  const Failure failure = CheckFailure(cleaned);
  if (failure != Failure::kNone) ThrowFailure(failure, cleaned);
}

std::vector<double> ReadOperands(std::string_view cleaned) {
  std::vector<double> operands;
  std::string_view failed;
  const Failure failure = TryReadOperands(cleaned, operands, failed);
  if (failure != Failure::kNone) ThrowFailure(failure, failed);
  return operands;
}

Failure TryReadOperands(std::string_view cleaned, std::vector<double>& operands,
                        std::string_view& failed) {
  operands.clear();
  Failure failure = Failure::kNone;
  ScanArithmetic(cleaned, [&](const ArithmeticToken& token) {
    if (failure != Failure::kNone || !token.IsNumber()) return;
    double value = 0;
    failure = TryReadNumber(token.text, value);
    if (failure == Failure::kNone) {
      operands.push_back(value);
    } else {
      failed = token.text;
    }
  });
  return failure;
}

std::vector<ReductionStep> PlanReduction(std::string_view cleaned) {
  // A checked text holds at most one binary operator for every two characters.
  std::string binary_operators;
  binary_operators.reserve(cleaned.size() / 2);
  std::size_t operands = 0;
  ScanArithmetic(cleaned, [&](const ArithmeticToken& token) {
    if (token.IsNumber()) {
      ++operands;
    } else if (IsOperator(token.Symbol())) {
      binary_operators += token.Symbol();
    }
  });

  // Groups are finished in the order of their closing brackets, each before anything outside it.
  const std::size_t operators = binary_operators.size();
  Planner planner(std::move(binary_operators), operands);
  std::vector<std::uint32_t> pending;
  pending.reserve(operators);
  std::vector<std::size_t> group_start;
  std::uint32_t next_operator = 0;
  for (const char c : cleaned) {
    if (c == '(') {
      group_start.push_back(pending.size());
    } else if (c == ')') {
      planner.PlanGroup(pending.data() + group_start.back(), pending.data() + pending.size());
      pending.resize(group_start.back());
      group_start.pop_back();
    } else if (IsOperator(c)) {
      pending.push_back(next_operator++);
    }
  }
  planner.PlanGroup(pending.data(), pending.data() + pending.size());
  return planner.TakeSteps();
}

double RunReduction(std::span<const ReductionStep> steps, std::span<double> operands) {
  double result = 0;
  const Failure failure = CheckedReduction(steps, operands, result);
  if (failure != Failure::kNone) ThrowFailure(failure, {});
  return result;
}

Failure CheckedReduction(std::span<const ReductionStep> steps, std::span<double> operands,
                         double& result) {
  // The steps after a failure are run too, on whatever it left: one test a step, and no way out
  // of the loop for the compiler to keep apart.
  Failure failure = Failure::kNone;
  result = Reduce(steps, operands, [&failure](char op, double a, double b) {
    double step_result = 0;
    const Failure step_failure = CheckedCombine(op, a, b, step_result);
    if (failure == Failure::kNone) failure = step_failure;
    return step_result;
  });
  return failure;
}

bool TryRunReduction(std::span<const ReductionStep> steps, std::span<double> operands,
                     double& result) {
  // The operands are finite, so a step's result is infinite or not a number only when that step
  // or one before it divided by zero or left the Double range: exactly when RunReduction throws.
  // Such a result times zero is not a number, and so is every sum with it, while any finite
  // result adds a zero: one test at the end instead of two on every step.
  double probe = 0;
  result = Reduce(steps, operands, [&probe](char op, double a, double b) {
    const double step_result = Combine(op, a, b);
    probe += step_result * 0.0;
    return step_result;
  });
  return probe == 0;
}

}  // namespace batchcalc
