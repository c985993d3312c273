#include "calc/errors.h"

namespace batchcalc {

namespace {

// what() ends at the first NUL byte, which would cut the message short: U+FFFD stands for it.
std::string ConversionMessage(const std::string& text) {
  std::string message = "'";
  for (const char c : text) {
    if (c == '\0') {
      message += "\xEF\xBF\xBD";
    } else {
      message += c;
    }
  }
  message += "' is not a valid floating point value";
  return message;
}

}  // namespace

ConversionError::ConversionError(const std::string& text) : CalcError(ConversionMessage(text)) {}

OverflowError::OverflowError() : CalcError(kOverflowMessage) {}

}  // namespace batchcalc
