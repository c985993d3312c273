#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/errors.h"

namespace batchcalc {

// The arithmetic text of `formula` for one row: full-width forms and × ÷ − folded to ASCII, letters
// upper-cased, characters that cannot belong to a formula removed, and every letter A..Z replaced
// by the text of values[0..25], with "*" in front where a digit stood right before the letter.
// A negative value is written in brackets, and every value without exponent notation.
//   values {12, 23, 34}: "2A" -> "2*12", "2 A" -> "212", "1A2" -> "1*122"; values {-3}: "2A" ->
//   "2*(-3)"
// Throws FormulaError "表达式含有未知参数X" for the rightmost letter X that has no value.
std::string SubstituteVariables(std::span<const double> values, std::string_view formula);

// The characters that computing `formula` leaves out, as they are written in it, each once, in the
// order they first come. Blanks (the ASCII controls, the space and U+3000) and a "=" before
// everything else, as a spreadsheet's formula starts, are meant to be left out and are not counted:
//   "=A^2+B%" -> {"^", "%"}, "A的值 + B" -> {"的", "值"}, "（A+B）×2" -> {}
std::vector<std::string> LeftOutCharacters(std::string_view formula);

// EvaluateExpression(SubstituteVariables(values, formula)).
double EvaluateFormula(std::span<const double> values, std::string_view formula);

// As EvaluateFormula without throwing: the error it would throw, or kNone with the value in
// `result`. `detail` is then what the error's message quotes (FailureMessage).
Failure TryEvaluateFormula(std::span<const double> values, std::string_view formula, double& result,
                           std::string& detail);

}  // namespace batchcalc
