#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace batchcalc {

// Every failure of the core is one of these; the message is the text a user sees.
class CalcError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by the formula engine: unknown letter, unbalanced brackets, operator count, division by
// zero.
class FormulaError : public CalcError {
 public:
  using CalcError::CalcError;
};

// Raised by number reading for a text that is not a number: "'<text>' is not a valid floating point
// value", a NUL byte of the text shown as U+FFFD.
class ConversionError : public CalcError {
 public:
  explicit ConversionError(std::string_view text);

  // The message with a text longer than kQuotedBytes cut to its first kQuotedBytes bytes, saying
  // how long it was; a shorter text gives what(). A binary file's first line or a field of
  // millions of digits would otherwise fill a terminal.
  //   "'<200 bytes>' (the first 200 of 5000000 bytes) is not a valid floating point value"
  std::string ShortMessage() const;

  // The same counting characters (UTF-16 code units) as the window's and the page's boxes do,
  // for a UTF-8 text: a field of at most kQuotedBytes characters keeps what(), Chinese included.
  //   "'<200 characters>' (the first 200 of 100001 characters) is not a valid floating point value"
  std::string ShortMessageInCharacters() const;

  // The message of a text of which only `start`, its first `quoted` units, is quoted, with its
  // length in those units: CutMessage("12", 2, 5, "characters") ->
  //   "'12' (the first 2 of 5 characters) is not a valid floating point value"
  static std::string CutMessage(std::string_view start, std::size_t quoted, std::size_t length,
                                std::string_view unit);

  // The text's first bytes, enough for kQuotedBytes characters: all of a shorter text.
  std::string_view Start() const { return start_; }

  static constexpr std::size_t kQuotedBytes = 200;

 private:
  std::string start_;
  std::size_t size_;
  std::size_t characters_;
};

// Raised when a value beyond the Double range would be stored.
class OverflowError : public CalcError {
 public:
  OverflowError();
};

// Which error an evaluation gives, for the paths that report it without throwing: a row that
// fails writes "error", and its message is made only where it is shown.
enum class Failure : std::uint8_t {
  kNone,
  kUnknownVariable,     // detail: the letter
  kUnbalancedBrackets,  // detail: the cleaned text
  kOperatorCount,       // detail: the cleaned text
  kNotANumber,          // detail: the number's text
  kDivisionByZero,
  kOverflow,
};

// The message of the error that `failure` stands for, quoting `detail` where it has one:
// FailureMessage(Failure::kOperatorCount, "1+") -> "运算符过多或过少1+".
std::string FailureMessage(Failure failure, std::string_view detail);
void AppendFailureMessage(Failure failure, std::string_view detail, std::string& out);

// Throws that error: FormulaError, ConversionError or OverflowError.
[[noreturn]] void ThrowFailure(Failure failure, std::string_view detail);

inline constexpr char kUnknownVariableMessage[] = "表达式含有未知参数";
inline constexpr char kUnbalancedBracketsMessage[] = "表达式中括号不匹配";
inline constexpr char kOperatorCountMessage[] = "运算符过多或过少";
inline constexpr char kDivisionByZeroMessage[] = "被0除错误";
inline constexpr char kOverflowMessage[] = "Floating point overflow";

}  // namespace batchcalc
