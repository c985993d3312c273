#pragma once

#include <charconv>

namespace batchcalc {

// std::from_chars for a Double, on every target: reads "[-]digits[.digits][e[-]digits]" with
// correct rounding through fast_float, as not every standard library can. A magnitude outside the
// Double range is reported as std::errc::result_out_of_range or read as infinity or zero,
// depending on the version of fast_float.
// Out of line, so that the callers' fast paths do not carry fast_float's working storage.
std::from_chars_result ReadDecimal(const char* first, const char* last, double& value);

}  // namespace batchcalc
