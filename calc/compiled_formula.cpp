#include "calc/compiled_formula.h"

#include <algorithm>

#include "calc/errors.h"
#include "calc/formula.h"
#include "calc/formula_scanner.h"
#include "calc/number_reading.h"
#include "calc/number_text.h"

namespace batchcalc {

namespace {

// Stands for a letter's value in the arithmetic text while it is planned: any number would do.
constexpr char kMark[] = "0";
// Stands for a negative value, which the text path writes in brackets: "(-digits)".
constexpr char kNegativeMark[] = "(-0)";

// The longest text a formula's character can become: "*" and a negative value's mark, cleaned
// to "(0-0)".
constexpr std::size_t kLongestCleaned = 6;

void AppendCleanedText(std::string_view text, std::string& cleaned) {
  for (const char c : text) AppendCleaned(c, cleaned);
}

}  // namespace

// Planning once gives every row the value, or the error, of its own text when three checks hold:
// 1. Every letter's mark is a number run of its own (MarksStandAlone). A value that is not
//    negative is written as one number run in the mark's place: the same pieces, so the same
//    checks and the same steps.
// 2. The text with the marks passes the checks and its numbers can be read (TryPlanSteps). A
//    text that fails is left to the rows, whose messages quote their own values.
// 3. A negative value is written "(-digits)", cleaned to the group "(0-digits)". With every
//    letter written so, the steps are those of the marks, with each group's own subtraction
//    joining its 0 and its digits before any other step touches them (GroupsJoinFirst). A
//    group's subtraction is planned at its closing bracket from the runs that reach its 0 then,
//    which another letter's group, joining only its own two operands, does not change: so every
//    mix of signs reduces as the marks do.
// A row then only reads each value back as its text would (OperandFor) and applies the steps.
// A text whose checks fail for every row is known once too (ChecksFailForEveryRow): its rows only
// say so. A row without a value for some letter fails before its text is made.
CompiledFormula::CompiledFormula(std::string_view formula) {
  auto plan = std::make_shared<Plan>();
  plan->formula = formula;
  std::string marked;
  std::string grouped;
  marked.reserve(kLongestCleaned * formula.size() + 1);
  grouped.reserve(kLongestCleaned * formula.size() + 1);
  std::vector<std::size_t> mark_at;
  ScanFormula(
      formula,
      [&](char c) {
        AppendCleaned(c, marked);
        AppendCleaned(c, grouped);
      },
      [&](std::size_t variable) {
        mark_at.push_back(marked.size());
        plan->slots.push_back({0, static_cast<std::uint32_t>(variable)});
        plan->values_needed = std::max(plan->values_needed, variable + 1);
        AppendCleanedText(kMark, marked);
        AppendCleanedText(kNegativeMark, grouped);
      });
  const bool alone = MarksStandAlone(marked, mark_at, *plan);
  plan->checks_fail = ChecksFailForEveryRow(marked, alone);
  plan->planned = alone && !plan->checks_fail && TryPlanSteps(marked, grouped, *plan);
  if (plan->planned) FindOverwritten(*plan);
  plan_ = std::move(plan);
  operand_room_.assign(2 * kOperandMargin + plan_->constants.size(), 0.0);
  std::copy(plan_->constants.begin(), plan_->constants.end(), Operands().begin());
}

// A row's text is the marked text with each mark's "0" written as the letter's value: a nonnegative
// value as one number run, a negative one as the group "(0-digits)", which pairs its own brackets
// and adds one number and, for it, one operator and one pair. So the brackets of every row pair up
// exactly when those of the marked text do. Where every mark is a number run of its own, the value
// stays one too, and so the operator count holds for every row exactly when it holds for the
// marked text; where a mark runs into the digits beside it, a value's sign changes the count.
bool CompiledFormula::ChecksFailForEveryRow(const std::string& marked, bool marks_alone) {
  const Failure failure = CheckFailure(marked);
  return failure == Failure::kUnbalancedBrackets ||
         (marks_alone && failure == Failure::kOperatorCount);
}

// True when every letter's mark is a whole number run; numbers the letters' operands.
bool CompiledFormula::MarksStandAlone(const std::string& marked,
                                      const std::vector<std::size_t>& mark_at, Plan& plan) {
  std::size_t slot = 0;
  std::size_t operand = 0;
  bool alone = true;
  ScanArithmetic(marked, [&](const ArithmeticToken& token) {
    if (!token.IsNumber()) return;
    for (; slot < mark_at.size() && mark_at[slot] < token.at + token.text.size(); ++slot) {
      alone = alone && mark_at[slot] == token.at && token.text.size() == 1;
      plan.slots[slot].operand = static_cast<std::uint32_t>(operand);
    }
    ++operand;
  });
  return alone;
}

// Checks both texts, reads the marked one's numbers and plans its steps once; false when a text
// fails its checks or the groups do not join first.
bool CompiledFormula::TryPlanSteps(const std::string& marked, const std::string& grouped,
                                   Plan& plan) {
  std::string_view failed;
  if (CheckFailure(marked) != Failure::kNone || CheckFailure(grouped) != Failure::kNone ||
      TryReadOperands(marked, plan.constants, failed) != Failure::kNone) {
    return false;
  }
  plan.steps = PlanReduction(marked);
  return GroupsJoinFirst(PlanReduction(grouped), plan);
}

// True when the steps of the text with every letter's group are the marked text's steps, with
// each group's "0 - digits" put in before any other step touches either operand. Operand i of
// the marked text is operand i + (letters before it) of the grouped text, where a letter's
// operand becomes its group's 0, followed by its digits.
bool CompiledFormula::GroupsJoinFirst(const std::vector<ReductionStep>& grouped_steps,
                                      const Plan& plan) {
  enum Operand : char { kOther, kUntouchedZero, kUntouchedDigits };
  std::vector<std::uint32_t> moved(plan.constants.size());
  std::vector<Operand> grouped(plan.constants.size() + plan.slots.size(), kOther);
  std::uint32_t groups = 0;
  for (std::uint32_t operand = 0; operand < moved.size(); ++operand) {
    moved[operand] = operand + groups;
    if (groups < plan.slots.size() && plan.slots[groups].operand == operand) {
      grouped[moved[operand]] = kUntouchedZero;
      grouped[moved[operand] + 1] = kUntouchedDigits;
      ++groups;
    }
  }
  std::size_t next = 0;
  for (const ReductionStep& step : grouped_steps) {
    if (step.op == '-' && grouped[step.left] == kUntouchedZero && step.right == step.left + 1) {
      grouped[step.left] = grouped[step.right] = kOther;
      continue;
    }
    if (next == plan.steps.size()) return false;
    const ReductionStep& marked = plan.steps[next++];
    if (step.op != marked.op || step.left != moved[marked.left] ||
        step.right != moved[marked.right] || grouped[step.left] != kOther ||
        grouped[step.right] != kOther) {
      return false;
    }
  }
  return next == plan.steps.size();
}

// A run starts from the constants as planned; each row then only puts back the constants that
// the last row's steps overwrote, as every slot is written anew anyway.
void CompiledFormula::FindOverwritten(Plan& plan) {
  std::vector<bool> written(plan.constants.size(), false);
  for (const Slot& slot : plan.slots) written[slot.operand] = true;
  for (const ReductionStep& step : plan.steps) {
    if (!written[step.left]) {
      written[step.left] = true;
      plan.overwritten.push_back(step.left);
    }
  }
}

// The operand that the value's text in the formula reads back as: the value cut to 15 digits,
// and zero without its sign (adding a zero drops it and changes no other value).
bool CompiledFormula::OperandFor(double value, bool is_short, double& operand) {
  if (!is_short && !ReadBackExactly(value, value)) {
    std::string text;
    AppendNumberPositional(value, text);
    if (TryReadNumber(text, value) != Failure::kNone) return false;
  }
  operand = value + 0.0;
  return true;
}

bool CompiledFormula::LoadOperands(std::span<const double> values, std::uint32_t short_values) {
  const Plan& plan = *plan_;
  const std::span<double> operands = Operands();
  for (const std::uint32_t operand : plan.overwritten) operands[operand] = plan.constants[operand];
  bool loaded = true;
  for (const Slot& slot : plan.slots) {
    const bool is_short = (short_values >> slot.variable) & 1U;
    loaded &= OperandFor(values[slot.variable], is_short, operands[slot.operand]);
  }
  return loaded;
}

bool CompiledFormula::TryEvaluate(std::span<const double> values, std::uint32_t short_values,
                                  double& result) {
  const Plan& plan = *plan_;
  if (!plan.planned || values.size() < plan.values_needed) [[unlikely]] {
    return TryEvaluateUnplanned(values, result);
  }
  return LoadOperands(values, short_values) && TryRunReduction(plan.steps, Operands(), result);
}

double CompiledFormula::Evaluate(std::span<const double> values, std::uint32_t short_values) {
  double result = 0;
  if (TryEvaluate(values, short_values, result)) [[likely]]
    return result;
  std::string detail;
  const Failure failure = FindFailure(values, short_values, detail);
  ThrowFailure(failure, detail);
}

std::string CompiledFormula::ErrorMessage(std::span<const double> values,
                                          std::uint32_t short_values) {
  std::string message;
  AppendErrorMessage(values, short_values, message);
  return message;
}

void CompiledFormula::AppendErrorMessage(std::span<const double> values, std::uint32_t short_values,
                                         std::string& out) {
  std::string detail;
  const Failure failure = FindFailure(values, short_values, detail);
  AppendFailureMessage(failure, detail, out);
}

// A row without a value for some letter fails before anything else is looked at.
bool CompiledFormula::TryEvaluateUnplanned(std::span<const double> values, double& result) const {
  const Plan& plan = *plan_;
  if (values.size() < plan.values_needed || plan.checks_fail) return false;
  std::string detail;
  return TryEvaluateFormula(values, plan.formula, result, detail) == Failure::kNone;
}

// What the text of the row would fail with. A planned row's values and constants are all read
// before any step, and only a value can fail to be read: it is beyond the Double range.
Failure CompiledFormula::FindFailure(std::span<const double> values, std::uint32_t short_values,
                                     std::string& detail) {
  const Plan& plan = *plan_;
  if (values.size() < plan.values_needed) {
    // The rightmost letter without a value is the one reported.
    const auto missing =
        std::find_if(plan.slots.rbegin(), plan.slots.rend(),
                     [&](const Slot& slot) { return slot.variable >= values.size(); });
    detail.assign(1, static_cast<char>('A' + missing->variable));
    return Failure::kUnknownVariable;
  }
  double result = 0;
  if (!plan.planned) return TryEvaluateFormula(values, plan.formula, result, detail);
  if (!LoadOperands(values, short_values)) return Failure::kOverflow;
  return CheckedReduction(plan.steps, Operands(), result);
}

}  // namespace batchcalc
