#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/errors.h"

namespace batchcalc {

// The stages of evaluating an arithmetic text, shared by EvaluateExpression and by formulas that
// are compiled once for a whole run.

// The text with every character passed through AppendCleaned: only digits, ".", brackets and
// operators kept, and a 0 written in front of every unary minus.
std::string CleanExpression(std::string_view text);

// The first check that a cleaned text fails: Failure::kUnbalancedBrackets when its brackets do not
// pair up, kOperatorCount when it does not hold exactly one binary operator fewer than numbers,
// kNone when it passes both.
Failure CheckFailure(const std::string& cleaned);

// Throws the FormulaError of CheckFailure.
void CheckExpression(const std::string& cleaned);

// Reads every number of a checked text, from the left: operand i is the i-th run of digits and
// points. Throws ConversionError or OverflowError for the first run that cannot be stored.
std::vector<double> ReadOperands(std::string_view cleaned);

// As ReadOperands without throwing: the first run's failure, with `failed` set to that run.
Failure TryReadOperands(std::string_view cleaned, std::vector<double>& operands,
                        std::string_view& failed);

// One operator application: operands[left] = operands[left] op operands[right].
struct ReductionStep {
  char op;
  std::uint32_t left;
  std::uint32_t right;
};

// The operator applications of a checked text in the order they happen: bracket groups in the
// order of their closing brackets, each with all its "*" and "/" from the left and then all its
// "+" and "-" from the left, then the top level the same way. Operands are numbered by the
// number runs of the text from 0; the result ends up in operand 0.
std::vector<ReductionStep> PlanReduction(std::string_view cleaned);

// Applies the steps in order and returns operand 0. Throws FormulaError for a division by zero
// and OverflowError for a result beyond the Double range.
double RunReduction(std::span<const ReductionStep> steps, std::span<double> operands);

// As RunReduction without throwing: the error of the first step that fails, or kNone with the
// result in `result`.
Failure CheckedReduction(std::span<const ReductionStep> steps, std::span<double> operands,
                         double& result);

// As RunReduction on finite operands, without throwing: false, with `result` and the operands
// left undefined, where RunReduction would throw; it is then run on the operands as they were.
bool TryRunReduction(std::span<const ReductionStep> steps, std::span<double> operands,
                     double& result);

}  // namespace batchcalc
