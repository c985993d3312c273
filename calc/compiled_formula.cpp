#include "calc/compiled_formula.h"

#include <algorithm>

#include "calc/errors.h"
#include "calc/formula.h"
#include "calc/number_reading.h"
#include "calc/number_text.h"
#include "calc/text.h"

namespace batchcalc {

namespace {

// Stands for a letter's value in the arithmetic text while it is planned: any number would do.
constexpr char kSlotMark = '0';

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsVariable(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsFormulaChar(char c) {
  return IsDigit(c) || IsVariable(c) || c == '(' || c == ')' || c == '*' || c == '+' || c == '-' ||
         c == '.' || c == '/';
}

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
  std::string upper = FoldFullWidth(formula);
  UpperCaseAscii(upper);

  // The cleaned arithmetic text with a mark for every letter, once as a value of its own and
  // once as a negative value, which is written "(-digits)". A value never starts with a minus, so
  // it does not change where a minus is unary.
  std::string arithmetic;
  std::string negative;
  std::vector<std::size_t> slot_at;
  std::vector<std::size_t> minus_at;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    if (!IsFormulaChar(c)) continue;
    if (IsVariable(c)) {
      if (i > 0 && IsDigit(upper[i - 1])) {
        arithmetic += '*';
        negative += '*';
      }
      slot_at.push_back(arithmetic.size());
      slots_.push_back({0, static_cast<std::uint32_t>(c - 'A')});
      arithmetic += kSlotMark;
      negative += "(0";
      minus_at.push_back(negative.size());
      negative += '-';
      negative += kSlotMark;
      negative += ')';
      continue;
    }
    if (c == '-' && (arithmetic.empty() || arithmetic.back() == '(')) {
      arithmetic += '0';
      negative += '0';
    }
    arithmetic += c;
    negative += c;
  }
  for (const Slot& slot : slots_) {
    values_needed_ = std::max<std::size_t>(values_needed_, slot.variable + 1);
  }
  planned_ = NumberSlots(arithmetic, slot_at) && NegativeValuesStayOperands(negative, minus_at) &&
             Plan(arithmetic);
}

// A letter next to a digit, a point or another letter runs into that number, so its value
// changes the text's structure. Otherwise each letter is one operand, numbered here.
bool CompiledFormula::NumberSlots(const std::string& arithmetic,
                                  const std::vector<std::size_t>& slot_at) {
  for (const std::size_t at : slot_at) {
    const bool joined = (at > 0 && IsNumberChar(arithmetic[at - 1])) ||
                        (at + 1 < arithmetic.size() && IsNumberChar(arithmetic[at + 1]));
    if (joined) return false;
  }
  std::size_t slot = 0;
  std::size_t operand = 0;
  for (std::size_t i = 0; i < arithmetic.size(); ++i) {
    if (!IsNumberChar(arithmetic[i]) || (i > 0 && IsNumberChar(arithmetic[i - 1]))) continue;
    if (slot < slot_at.size() && slot_at[slot] == i) {
      slots_[slot++].operand = static_cast<std::uint32_t>(operand);
    }
    ++operand;
  }
  return true;
}

// Operators bind operands by their order alone, whatever brackets stand between them, so the
// group "(0-x)" of a negative value acts as the operand -x only where its own minus joins its 0
// and its x before any other step touches either. Then every other step is the same as with the
// value written bare.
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
  for (std::size_t i = 0; i < negative.size() && group < minus_at.size(); ++i) {
    if (i == minus_at[group]) {
      // The group's minus is binary operator number `operators`; its 0 is operand operands - 1.
      // The first step that touches the 0 or the x must be the one that joins just the two.
      const std::size_t zero = operands - 1;
      const std::size_t step = first_touch[zero];
      const bool joins_first = step != kUntouched && step == first_touch[zero + 1] &&
                               steps[step].left == zero && steps[step].right == zero + 1;
      if (operators != zero || !joins_first) return false;
      ++group;
    }
    if (IsNumberChar(negative[i])) {
      if (i == 0 || !IsNumberChar(negative[i - 1])) ++operands;
    } else if (negative[i] != '(' && negative[i] != ')') {
      ++operators;
    }
  }
  return true;
}

// Checks the text and reads its numbers once. A text that fails here is left to the rows, whose
// messages quote their own values.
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
