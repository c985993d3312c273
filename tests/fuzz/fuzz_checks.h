#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/split.h"
#include "calc/errors.h"
#include "calc/number_reading.h"

namespace batchcalc::fuzz {

// Stops the run when a property fails; libFuzzer then saves the input that broke it.
inline void Require(bool holds, const char* property, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n  detail: %.*s\n", property,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

constexpr bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }
constexpr bool IsExpressionChar(char c) {
  return IsNumberChar(c) || c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/';
}

inline bool AllExpressionChars(std::string_view text) {
  for (const char c : text) {
    if (!IsExpressionChar(c)) return false;
  }
  return true;
}

// A NUL byte would end what() early, so the message shows it as U+FFFD.
inline std::string ConversionMessage(std::string_view text) {
  std::string message = "'";
  for (const char c : text) {
    if (c == '\0') {
      message += "\xEF\xBF\xBD";
    } else {
      message += c;
    }
  }
  return message + "' is not a valid floating point value";
}

// An error of the arithmetic evaluator: one of the described messages, the cleaned text after the
// bracket and operator-count messages, a run of digits and points in a conversion error.
inline void RequireEvaluatorError(const CalcError& error) {
  const std::string_view message = error.what();
  if (dynamic_cast<const OverflowError*>(&error) != nullptr) {
    Require(message == kOverflowMessage, "overflow message", message);
    return;
  }
  if (dynamic_cast<const ConversionError*>(&error) != nullptr) {
    constexpr std::string_view kTail = "' is not a valid floating point value";
    Require(
        message.size() > kTail.size() + 1 && message.front() == '\'' && message.ends_with(kTail),
        "conversion message", message);
    const std::string_view run = message.substr(1, message.size() - 1 - kTail.size());
    for (const char c : run) Require(IsNumberChar(c), "conversion error names a number run", run);
    return;
  }
  Require(dynamic_cast<const FormulaError*>(&error) != nullptr, "error type", message);
  if (message == kDivisionByZeroMessage) return;
  for (const std::string_view prefix : {kUnbalancedBracketsMessage, kOperatorCountMessage}) {
    if (message.starts_with(prefix)) {
      Require(AllExpressionChars(message.substr(prefix.size())), "message carries cleaned text",
              message);
      return;
    }
  }
  Require(false, "formula error message", message);
}

// Inputs that carry a row and a formula are "VALUES\nFORMULA", the values comma-separated as in a
// batch row. False when a value is not a readable number.
inline bool SplitRowAndFormula(std::string_view input, std::vector<double>& values,
                               std::string_view& formula) {
  const std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return false;
  const std::string_view row = input.substr(0, newline);
  formula = input.substr(newline + 1);
  values.clear();
  if (row.empty()) return true;
  try {
    for (const std::string_view field : SplitByChar(row, ',')) values.push_back(ReadNumber(field));
  } catch (const CalcError&) {
    return false;
  }
  return true;
}

}  // namespace batchcalc::fuzz
