#pragma once

#include <string>

namespace batchcalc::testing {

// The digits of a positive finite Double's number text form the slow way, as "d1d2...e<D>" for
// 0.d1d2... x 10^D without trailing zeros: the library's 18 correctly rounded digits, cut to 15
// by hand.
std::string ReferenceDigits(double magnitude);

// The digits of a number text form (fixed or "E" notation) the same way: "0.0025" -> "25e-2".
std::string DigitsOf(const std::string& text);

}  // namespace batchcalc::testing
