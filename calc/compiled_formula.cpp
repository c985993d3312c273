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
// A row without a value for some letter takes the text path, which names the letter.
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
  plan->planned = MarksStandAlone(marked, mark_at, *plan) && TryPlanSteps(marked, grouped, *plan);
  if (plan->planned) FindOverwritten(*plan);
  plan_ = std::move(plan);
  operand_room_.assign(2 * kOperandMargin + plan_->constants.size(), 0.0);
  std::copy(plan_->constants.begin(), plan_->constants.end(), Operands().begin());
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
  try {
    CheckExpression(marked);
    CheckExpression(grouped);
    plan.constants = ReadOperands(marked);
  } catch (const CalcError&) {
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
double CompiledFormula::OperandFor(double value, bool is_short) {
  if (!is_short && !ReadBackExactly(value, value)) {
    std::string text;
    AppendNumberPositional(value, text);
    value = ReadNumber(text);
  }
  return value + 0.0;
}

void CompiledFormula::LoadOperands(std::span<const double> values, std::uint32_t short_values) {
  const Plan& plan = *plan_;
  const std::span<double> operands = Operands();
  for (const std::uint32_t operand : plan.overwritten) operands[operand] = plan.constants[operand];
  for (const Slot& slot : plan.slots) {
    const bool is_short = (short_values >> slot.variable) & 1U;
    operands[slot.operand] = OperandFor(values[slot.variable], is_short);
  }
}

double CompiledFormula::Evaluate(std::span<const double> values, std::uint32_t short_values) {
  const Plan& plan = *plan_;
  if (!plan.planned || values.size() < plan.values_needed) [[unlikely]] {
    return EvaluateOnText(values);
  }
  LoadOperands(values, short_values);
  double result = 0;
  if (TryRunReduction(plan.steps, Operands(), result)) [[likely]]
    return result;
  return EvaluateChecked(values, short_values);
}

double CompiledFormula::EvaluateOnText(std::span<const double> values) const {
  return EvaluateFormula(values, plan_->formula);
}

// Some step divided by zero or overflowed: the checked run says which came first.
double CompiledFormula::EvaluateChecked(std::span<const double> values,
                                        std::uint32_t short_values) {
  LoadOperands(values, short_values);
  return RunReduction(plan_->steps, Operands());
}

}  // namespace batchcalc
