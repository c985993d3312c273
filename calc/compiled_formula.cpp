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
constexpr char kSlotMark = '0';

// The longest text a formula's character can become: a letter after a digit is "*" and its mark,
// a unary minus is "0-".
constexpr std::size_t kLongestCleaned = 2;

}  // namespace

CompiledFormula::CompiledFormula(std::string_view formula) {
  auto plan = std::make_shared<Plan>();
  plan->formula = formula;
  // The row's arithmetic text as the text path would clean it, with a mark for every letter.
  std::string arithmetic;
  arithmetic.reserve(kLongestCleaned * formula.size() + 1);
  std::size_t letters = 0;
  ScanFormula(
      formula, [](char) {}, [&letters](std::size_t) { ++letters; });
  plan->slots.reserve(letters);
  std::vector<std::size_t> slot_at;
  slot_at.reserve(letters);
  ScanFormula(
      formula, [&](char c) { AppendCleaned(c, arithmetic); },
      [&](std::size_t variable) {
        slot_at.push_back(arithmetic.size());
        plan->slots.push_back({0, static_cast<std::uint32_t>(variable)});
        plan->values_needed = std::max(plan->values_needed, variable + 1);
        AppendCleaned(kSlotMark, arithmetic);
      });

  // Planning once gives every row the value, or the error, of its own text only where any value
  // of any letter enters that text as one operand and changes nothing else about it:
  // - No letter touches a digit, a point or another letter. Otherwise the value's digits run into
  //   that number, and how many operands there are depends on them.
  // - A value never starts with a minus, so it cannot change which minus is unary. A negative
  //   value is written "(-digits)", which cleans to the group "(0-digits)"; and operators bind
  //   operands by their order alone, whatever brackets stand between them. So the group acts as
  //   the one operand -digits only where its own minus joins its 0 and its digits before any
  //   other step touches either; then every other step is the same as with the value written
  //   bare. The group's brackets, 0 and minus keep the text's bracket balance and its count of
  //   operators against operands, so its text passes the checks just when the bare one does.
  // - The text with the marks passes the checks and its numbers can be read (Plan). A text that
  //   fails is left to the rows, whose messages quote their own values.
  // A row then only reads each value back as its text would (OperandFor) and applies the steps.
  plan->planned = SlotsStandAlone(arithmetic, slot_at, *plan) && TryPlanSteps(arithmetic, *plan);
  if (plan->planned) FindOverwritten(*plan);
  operands_ = plan->constants;
  plan_ = std::move(plan);
}

// True when every letter's mark is a number run of its own whose negative value's group would be
// joined first (see the constructor): only then may the formula be planned. Numbers the operand
// of every letter on the way.
//
// In a checked text the group's minus joins its 0 and its value first exactly when two things
// hold. The minus must be the binary operator that stands between the 0 and the value: with as
// many operators as operands before the mark, as groups add one of each. And no step planned
// before the group's closing bracket may touch the 0: only the operator right before the mark can,
// and it is planned before then when a closing bracket since it ends the group it stands in.
bool CompiledFormula::SlotsStandAlone(const std::string& arithmetic,
                                      const std::vector<std::size_t>& slot_at, Plan& plan) {
  std::size_t slot = 0;
  std::size_t operand = 0;
  std::size_t operators = 0;
  std::size_t depth = 0;
  std::size_t last_operator_depth = 0;
  bool last_operator_pending = false;
  bool apart = true;
  ScanArithmetic(arithmetic, [&](const ArithmeticToken& token) {
    if (!token.IsNumber()) {
      const char symbol = token.Symbol();
      if (symbol == '(') {
        ++depth;
      } else if (symbol == ')') {
        // A text with unbalanced brackets fails its checks anyway; the depth only has to stay
        // meaningful for a balanced one.
        if (depth > 0) --depth;
        if (depth < last_operator_depth) last_operator_pending = false;
      } else {
        ++operators;
        last_operator_depth = depth;
        last_operator_pending = true;
      }
      return;
    }
    for (; slot < slot_at.size() && slot_at[slot] < token.at + token.text.size(); ++slot) {
      apart = apart && slot_at[slot] == token.at && token.text.size() == 1 &&
              operators == operand && (operators == 0 || last_operator_pending);
      plan.slots[slot].operand = static_cast<std::uint32_t>(operand);
    }
    ++operand;
  });
  return apart;
}

// Checks the text, reads its numbers and plans its steps once; false when the text fails its
// checks.
bool CompiledFormula::TryPlanSteps(const std::string& arithmetic, Plan& plan) {
  try {
    CheckExpression(arithmetic);
    plan.constants = ReadOperands(arithmetic);
  } catch (const CalcError&) {
    return false;
  }
  plan.steps = PlanReduction(arithmetic);
  return true;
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
// and zero without its sign.
double CompiledFormula::OperandFor(double value, bool is_short) {
  if (!is_short && !ReadBackExactly(value, value)) {
    std::string text;
    AppendNumberPositional(value, text);
    value = ReadNumber(text);
  }
  return value == 0 ? 0.0 : value;
}

double CompiledFormula::Evaluate(std::span<const double> values, std::uint32_t short_values) {
  const Plan& plan = *plan_;
  if (!plan.planned) return EvaluateFormula(values, plan.formula);
  if (values.size() < plan.values_needed) {
    const auto missing =
        std::find_if(plan.slots.rbegin(), plan.slots.rend(),
                     [&](const Slot& slot) { return slot.variable >= values.size(); });
    throw FormulaError(kUnknownVariableMessage +
                       std::string(1, static_cast<char>('A' + missing->variable)));
  }
  for (const std::uint32_t operand : plan.overwritten) operands_[operand] = plan.constants[operand];
  for (const Slot& slot : plan.slots) {
    const bool is_short = (short_values >> slot.variable) & 1U;
    operands_[slot.operand] = OperandFor(values[slot.variable], is_short);
  }
  return RunReduction(plan.steps, operands_);
}

}  // namespace batchcalc
