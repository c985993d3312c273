#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/reduction.h"

namespace batchcalc {

// A formula prepared once for a whole run. Where that is safe (the constructor says when), the
// text is checked, its numbers read and its order of operations planned once, and each row only
// applies the planned steps to its values. Any other formula is evaluated row by row as text.
class CompiledFormula {
 public:
  explicit CompiledFormula(std::string_view formula);

  // The same value, or the same error, as EvaluateFormula(values, formula). Bit k of
  // `short_values` may be set when values[k] was read from a text of at most 15 significant
  // digits: writing such a value out with 15 digits and reading it back gives it again.
  double Evaluate(std::span<const double> values, std::uint32_t short_values);

  // True when rows take the planned steps rather than the text.
  bool Planned() const { return planned_; }

 private:
  // A letter's place among the operands.
  struct Slot {
    std::uint32_t operand;
    std::uint32_t variable;
  };

  bool NumberSlots(const std::string& arithmetic, const std::vector<std::size_t>& slot_at);
  bool Plan(const std::string& arithmetic);
  double OperandFor(double value, bool is_short) const;

  std::string formula_;
  bool planned_ = false;
  std::vector<Slot> slots_;  // in the order of the formula
  std::size_t values_needed_ = 0;
  std::vector<double> constants_;  // every operand, with the slots' places still empty
  std::vector<double> operands_;
  std::vector<ReductionStep> steps_;
};

}  // namespace batchcalc
