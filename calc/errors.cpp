#include "calc/errors.h"

#include "calc/text.h"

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

// The UTF-16 code units of a UTF-8 character from its first byte: two for one of four bytes,
// none for a byte that continues a character.
std::size_t Utf16Units(char byte) {
  if (IsUtf8Continuation(byte)) return 0;
  return static_cast<unsigned char>(byte) >= 0xF0 ? 2 : 1;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) units += Utf16Units(c);
  return units;
}

// The longest start of `text` of whole characters that is at most `units` UTF-16 code units.
std::string_view FirstCharacters(std::string_view text, std::size_t units) {
  std::size_t counted = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    counted += Utf16Units(text[at]);
    if (counted > units) return text.substr(0, at);
  }
  return text;
}

// A UTF-8 character takes at most 4 bytes.
constexpr std::size_t kMaxCharacterBytes = 4;

// Room is made at once: a message made again in the room of the last one never grows twice.
void AppendQuoting(std::string_view message, std::string_view detail, std::string& out) {
  out.reserve(out.size() + message.size() + detail.size());
  out += message;
  out += detail;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : CalcError(Quoted(text) + kNotANumber),
      start_(text.substr(0, kQuotedBytes * kMaxCharacterBytes)),
      size_(text.size()),
      characters_(Utf16Length(text)) {}

std::string ConversionError::ShortMessage() const {
  if (size_ <= kQuotedBytes) return what();
  return CutMessage(std::string_view(start_).substr(0, kQuotedBytes), kQuotedBytes, size_, "bytes");
}

std::string ConversionError::ShortMessageInCharacters() const {
  if (characters_ <= kQuotedBytes) return what();
  return CutMessage(FirstCharacters(start_, kQuotedBytes), kQuotedBytes, characters_, "characters");
}

std::string ConversionError::CutMessage(std::string_view start, std::size_t quoted,
                                        std::size_t length, std::string_view unit) {
  return Quoted(start) + " (the first " + std::to_string(quoted) + " of " + std::to_string(length) +
         " " + std::string(unit) + ")" + kNotANumber;
}

OverflowError::OverflowError() : CalcError(kOverflowMessage) {}

std::string FailureMessage(Failure failure, std::string_view detail) {
  std::string message;
  AppendFailureMessage(failure, detail, message);
  return message;
}

void AppendFailureMessage(Failure failure, std::string_view detail, std::string& out) {
  switch (failure) {
    case Failure::kUnknownVariable:
      AppendQuoting(kUnknownVariableMessage, detail, out);
      return;
    case Failure::kUnbalancedBrackets:
      AppendQuoting(kUnbalancedBracketsMessage, detail, out);
      return;
    case Failure::kOperatorCount:
      AppendQuoting(kOperatorCountMessage, detail, out);
      return;
    case Failure::kNotANumber:
      out += ConversionError(detail).what();
      return;
    case Failure::kDivisionByZero:
      out += kDivisionByZeroMessage;
      return;
    case Failure::kOverflow:
      out += kOverflowMessage;
      return;
    case Failure::kNone:
      return;
  }
}

void ThrowFailure(Failure failure, std::string_view detail) {
  switch (failure) {
    case Failure::kNotANumber:
      throw ConversionError(detail);
    case Failure::kOverflow:
      throw OverflowError();
    default:
      throw FormulaError(FailureMessage(failure, detail));
  }
}

}  // namespace batchcalc
