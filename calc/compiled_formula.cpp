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

constexpr std::size_t kUntouched = static_cast<std::size_t>(-1);

// For every operand, the index of the first step that touches it, or kUntouched.
std::vector<std::size_t> FirstTouches(const std::vector<ReductionStep>& steps,
                                      std::size_t operands) {
  std::vector<std::size_t> first(operands, kUntouched);
  for (std::size_t i = steps.size(); i-- > 0;) first[steps[i].left] = first[steps[i].right] = i;
  return first;
}

}  // namespace

CompiledFormula::CompiledFormula(std::string_view formula) : formula_(formula) {
  // The row's arithmetic text as the text path would clean it, with a mark for every letter: once
  // with the letter's value as a number of its own, and once with it negative, "(-mark)".
  std::string arithmetic;
  std::string negative;
  std::vector<std::size_t> slot_at;
  std::vector<std::size_t> minus_at;
  ScanFormula(
      formula,
      [&](char c) {
        AppendCleaned(c, arithmetic);
        AppendCleaned(c, negative);
      },
      [&](std::size_t variable) {
        slot_at.push_back(arithmetic.size());
        slots_.push_back({0, static_cast<std::uint32_t>(variable)});
        values_needed_ = std::max(values_needed_, variable + 1);
        AppendCleaned(kSlotMark, arithmetic);
        for (const char c : {'(', '-', kSlotMark, ')'}) {
          AppendCleaned(c, negative);
          if (c == '-') minus_at.push_back(negative.size() - 1);
        }
      });

  // Planning once gives every row the value, or the error, of its own text only where any value
  // of any letter enters that text as one operand and changes nothing else about it:
  // - No letter touches a digit, a point or another letter (NumberSlots). Otherwise the value's
  //   digits run into that number, and how many operands there are depends on them.
  // - A value never starts with a minus, so it cannot change which minus is unary. A negative
  //   value is written "(-digits)", which cleans to the group "(0-digits)"; and operators bind
  //   operands by their order alone, whatever brackets stand between them. So the group acts as
  //   the one operand -digits only where its own minus joins its 0 and its digits before any
  //   other step touches either (NegativeValuesStayOperands); then every other step is the same
  //   as with the value written bare.
  // - The text with the marks passes the checks and its numbers can be read (Plan). A text that
  //   fails is left to the rows, whose messages quote their own values.
  // A row then only reads each value back as its text would (OperandFor) and applies the steps.
  planned_ = NumberSlots(arithmetic, slot_at) && NegativeValuesStayOperands(negative, minus_at) &&
             Plan(arithmetic);
}

// Numbers the operand of every letter; false when a letter's mark is not a number run of its own.
bool CompiledFormula::NumberSlots(const std::string& arithmetic,
                                  const std::vector<std::size_t>& slot_at) {
  std::size_t slot = 0;
  std::size_t operand = 0;
  bool apart = true;
  ScanArithmetic(arithmetic, [&](const ArithmeticToken& token) {
    if (!token.IsNumber()) return;
    for (; slot < slot_at.size() && slot_at[slot] < token.at + token.text.size(); ++slot) {
      apart = apart && slot_at[slot] == token.at && token.text.size() == 1;
      slots_[slot].operand = static_cast<std::uint32_t>(operand);
    }
    ++operand;
  });
  return apart;
}

// Whether the minus of every negative value's group joins the group's 0 and value first.
bool CompiledFormula::NegativeValuesStayOperands(const std::string& negative,
                                                 const std::vector<std::size_t>& minus_at) {
  try {
    CheckExpression(negative);
  } catch (const CalcError&) {
    return false;
  }
  const std::vector<ReductionStep> steps = PlanReduction(negative);
  const std::vector<std::size_t> first_touch = FirstTouches(steps, steps.size() + 1);
  std::size_t operands = 0;
  std::size_t operators = 0;
  std::size_t group = 0;
  bool stay = true;
  ScanArithmetic(negative, [&](const ArithmeticToken& token) {
    if (group < minus_at.size() && token.at == minus_at[group]) {
      // The group's minus is binary operator number `operators`; its 0 is operand operands - 1.
      // The first step that touches the 0 or the value must be the one that joins just the two.
      const std::size_t zero = operands - 1;
      const std::size_t step = first_touch[zero];
      const bool joins_first = step != kUntouched && step == first_touch[zero + 1] &&
                               steps[step].left == zero && steps[step].right == zero + 1;
      stay = stay && operators == zero && joins_first;
      ++group;
    }
    if (token.IsNumber()) {
      ++operands;
    } else if (IsOperator(token.Symbol())) {
      ++operators;
    }
  });
  return stay;
}

// Checks the text and reads its numbers once.
bool CompiledFormula::Plan(const std::string& arithmetic) {
  try {
    CheckExpression(arithmetic);
    constants_ = ReadOperands(arithmetic);
  } catch (const CalcError&) {
    return false;
  }
  steps_ = PlanReduction(arithmetic);
  operands_.resize(constants_.size());
  return true;
}

// The operand that the value's text in the formula reads back as: the value cut to 15 digits,
// and zero without its sign.
double CompiledFormula::OperandFor(double value, bool is_short) const {
  if (!is_short && !ReadBackExactly(value, value)) {
    std::string text;
    AppendNumberPositional(value, text);
    value = ReadNumber(text);
  }
  return value == 0 ? 0.0 : value;
}

double CompiledFormula::Evaluate(std::span<const double> values, std::uint32_t short_values) {
  if (!planned_) return EvaluateFormula(values, formula_);
  if (values.size() < values_needed_) {
    const auto missing = std::find_if(slots_.rbegin(), slots_.rend(), [&](const Slot& slot) {
      return slot.variable >= values.size();
    });
    throw FormulaError(kUnknownVariableMessage +
                       std::string(1, static_cast<char>('A' + missing->variable)));
  }
  std::copy(constants_.begin(), constants_.end(), operands_.begin());
  for (const Slot& slot : slots_) {
    const bool is_short = (short_values >> slot.variable) & 1U;
    operands_[slot.operand] = OperandFor(values[slot.variable], is_short);
  }
  return RunReduction(steps_, operands_);
}

}  // namespace batchcalc
