#pragma once

#include <cstddef>
#include <string_view>

namespace batchcalc {

// Reads a decimal number: spaces (U+0020 only), an optional sign, digits with an optional "." and
// digits, an optional exponent ("E" or "e", optional sign, digits), spaces. The part before the
// exponent needs a digit or the point, so "5.", ".5" and "." (zero) are read, "", "+", "E5" and
// "1\t" are not. Reading of the exponent's digits stops once it reaches 500.
// The result is the correctly rounded Double: ReadNumber(" -1.5e3 ") -> -1500,
// ReadNumber("1e-400") -> 0.
// Throws ConversionError for a text outside the grammar or a magnitude beyond the extended range
// (about 1.19e4932), OverflowError for a magnitude beyond the largest Double but within that range.
double ReadNumber(std::string_view text);

// Every character that ReadNumber's grammar takes as part of a number.
inline constexpr std::string_view kNumberCharacters = "0123456789.+-eE ";

// Reads the plain decimal that `text` starts with (an optional "-", digits, at most one ".", as
// in "-562.7241,12") and returns its length, with `value` set to what ReadNumber gives for that
// decimal alone. Returns 0 and leaves `value` alone when the text does not start with one, or
// when the decimal's value is zero by underflow, subnormal or beyond the Double range, which
// ReadNumber's longer way settles.
std::size_t ReadLeadingDecimal(std::string_view text, double& value);

}  // namespace batchcalc
