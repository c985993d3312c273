#pragma once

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

}  // namespace batchcalc
