#include "calc/errors.h"

namespace batchcalc {

namespace {

constexpr char kNotANumber[] = " is not a valid floating point value";

// what() ends at the first NUL byte, which would cut the message short: U+FFFD stands for it.
std::string Quoted(std::string_view text) {
  std::string message = "'";
  for (const char c : text) {
    if (c == '\0') {
      message += "\xEF\xBF\xBD";
    } else {
      message += c;
    }
  }
  message += '\'';
  return message;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : CalcError(Quoted(text) + kNotANumber),
      start_(text.size() > kQuotedBytes ? text.substr(0, kQuotedBytes) : std::string_view()),
      size_(text.size()) {}

std::string ConversionError::ShortMessage() const {
  if (size_ <= kQuotedBytes) return what();
  return CutMessage(start_, kQuotedBytes, size_, "bytes");
}

std::string ConversionError::CutMessage(std::string_view start, std::size_t quoted,
                                        std::size_t length, std::string_view unit) {
  return Quoted(start) + " (the first " + std::to_string(quoted) + " of " + std::to_string(length) +
         " " + std::string(unit) + ")" + kNotANumber;
}

OverflowError::OverflowError() : CalcError(kOverflowMessage) {}

}  // namespace batchcalc
