#include "calc/errors.h"

namespace batchcalc {

ConversionError::ConversionError(const std::string& text)
    : CalcError("'" + text + "' is not a valid floating point value") {}

OverflowError::OverflowError() : CalcError(kOverflowMessage) {}

}  // namespace batchcalc
