/*
 * Parses decimal text with fast_float, whose header only this source file includes.
 */
#include "calc/decimal_reading.h"

#include <fast_float/fast_float.h>

namespace batchcalc {

std::from_chars_result ReadDecimal(const char* first, const char* last, double& value) {
  const fast_float::from_chars_result result = fast_float::from_chars(first, last, value);
  // Both types hold a std::errc, so the error passes through unchanged.
  return {result.ptr, result.ec};
}

}  // namespace batchcalc
