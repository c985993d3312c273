#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/cache_span.h"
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

  // As Evaluate without throwing: false where Evaluate throws, at the cost of a test. The error's
  // message is then ErrorMessage for the same values, made only where it is shown.
  bool TryEvaluate(std::span<const double> values, std::uint32_t short_values, double& result);

  // The message of the error that Evaluate throws for these values, or appended to `out`.
  std::string ErrorMessage(std::span<const double> values, std::uint32_t short_values);
  void AppendErrorMessage(std::span<const double> values, std::uint32_t short_values,
                          std::string& out);

  // True when rows take the planned steps rather than the text.
  bool Planned() const { return plan_->planned; }

 private:
  // A letter's place among the operands.
  struct Slot {
    std::uint32_t operand;
    std::uint32_t variable;
  };

  // What planning gives. It is never changed once made, so the copies that a run's threads take
  // share it: the plan of a long formula is large.
  struct Plan {
    std::string formula;
    bool planned = false;
    std::vector<Slot> slots;  // in the order of the formula
    std::size_t values_needed = 0;
    // Every row with a value for each letter fails the text's checks (see the constructor).
    bool checks_fail = false;
    std::vector<double> constants;  // every operand, with the slots' places still empty
    std::vector<ReductionStep> steps;
    // The operands that are no slot but that a step overwrites: all a row must put back.
    std::vector<std::uint32_t> overwritten;
  };

  static bool MarksStandAlone(const std::string& marked, const std::vector<std::size_t>& mark_at,
                              Plan& plan);
  static bool ChecksFailForEveryRow(const std::string& marked, bool marks_alone);
  static bool TryPlanSteps(const std::string& marked, const std::string& grouped, Plan& plan);
  static bool GroupsJoinFirst(const std::vector<ReductionStep>& grouped_steps, const Plan& plan);
  static void FindOverwritten(Plan& plan);
  static bool OperandFor(double value, bool is_short, double& operand);
  // Puts the constants that the last row's steps overwrote back and the row's values in place;
  // false when a value's text cannot be read back (beyond the Double range once cut to 15 digits).
  bool LoadOperands(std::span<const double> values, std::uint32_t short_values);
  // The rows that the plan does not take, and the error of any row, are kept out of line: inlined
  // into TryEvaluate, their set-up would slow every planned row.
  [[gnu::cold, gnu::noinline]] bool TryEvaluateUnplanned(std::span<const double> values,
                                                         double& result) const;
  [[gnu::cold, gnu::noinline]] Failure FindFailure(std::span<const double> values,
                                                   std::uint32_t short_values, std::string& detail);

  std::shared_ptr<const Plan> plan_;
  // The operands, written on every row, lie a cache span away from whatever the allocator put
  // beside them, such as the shared plan, which other threads read on every row: a write there
  // would take the line from their cores each time.
  static constexpr std::size_t kOperandMargin = kCacheSpan / sizeof(double);
  std::span<double> Operands() {
    return std::span(operand_room_).subspan(kOperandMargin, plan_->constants.size());
  }

  std::vector<double> operand_room_;
};

}  // namespace batchcalc
