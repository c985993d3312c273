#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "calc/text.h"

namespace batchcalc {

// The lexical rules of a formula and of the arithmetic text it becomes, written once for the text
// path (SubstituteVariables, EvaluateExpression) and the planned path (CompiledFormula).

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A letter of a formula after upper-casing: A..Z name a row's 1st..26th value.
constexpr bool IsVariable(char c) { return c >= 'A' && c <= 'Z'; }
// The characters of a number run.
constexpr bool IsNumberChar(char c) { return IsDigit(c) || c == '.'; }
constexpr bool IsOperator(char c) { return c == '*' || c == '+' || c == '-' || c == '/'; }
constexpr bool IsMultiplicative(char c) { return c == '*' || c == '/'; }
// What an arithmetic text keeps: numbers, brackets and operators.
constexpr bool IsArithmeticChar(char c) {
  return IsNumberChar(c) || IsOperator(c) || c == '(' || c == ')';
}

// Walks a formula as it is evaluated: folded to ASCII (full-width forms, × ÷ −), letters
// upper-cased, every other character that is neither arithmetic nor a letter dropped. Calls
// on_char(c) for each arithmetic character, on_letter(variable) for each letter (0 for A) and
// on_dropped(folded, text) for each dropped one, with what it folds to and its bytes in `formula`
// (a character beyond ASCII that folds to nothing comes byte by byte). A digit typed right before
// a letter (a dropped character counts as typed) makes the letter's value a factor: on_char('*')
// comes first. So "2A" is 2*A, while "2 A" and "1A2" glue the digits and the value into one
// number.
template <typename OnChar, typename OnLetter, typename OnDropped>
void ScanFormula(std::string_view formula, OnChar&& on_char, OnLetter&& on_letter,
                 OnDropped&& on_dropped) {
  char previous = 0;
  for (std::size_t at = 0; at < formula.size();) {
    const FoldedChar folded = FoldToAsciiAt(formula, at);
    const char c = UpperCaseAscii(folded.c);
    if (IsVariable(c)) {
      if (IsDigit(previous)) on_char('*');
      on_letter(static_cast<std::size_t>(c - 'A'));
    } else if (IsArithmeticChar(c)) {
      on_char(c);
    } else {
      on_dropped(c, formula.substr(at, folded.length));
    }
    previous = c;
    at += folded.length;
  }
}

template <typename OnChar, typename OnLetter>
void ScanFormula(std::string_view formula, OnChar&& on_char, OnLetter&& on_letter) {
  ScanFormula(formula, on_char, on_letter, [](char, std::string_view) {});
}

// Appends one character to a cleaned arithmetic text. A character that is not arithmetic is
// dropped. A minus at the start or right after "(" is unary: a 0 is written in front of it, so
// that every minus of a cleaned text is a binary operator: "-(-3)" -> "0-(0-3)".
inline void AppendCleaned(char c, std::string& cleaned) {
  if (!IsArithmeticChar(c)) return;
  if (c == '-' && (cleaned.empty() || cleaned.back() == '(')) cleaned += '0';
  cleaned += c;
}

// One piece of an arithmetic text: a number run, or a single bracket or operator.
struct ArithmeticToken {
  std::size_t at;         // where the piece starts in the text
  std::string_view text;  // the piece itself

  bool IsNumber() const { return IsNumberChar(text.front()); }
  char Symbol() const { return text.front(); }
};

// Calls on_token(token) for each piece of an arithmetic text from the left. A number run is a
// maximal run of digits and points, "1..2" included: operand i of a text is its i-th number run.
template <typename OnToken>
void ScanArithmetic(std::string_view text, OnToken&& on_token) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at + 1;
    if (IsNumberChar(text[at])) {
      while (end < text.size() && IsNumberChar(text[end])) ++end;
    }
    on_token(ArithmeticToken{at, text.substr(at, end - at)});
    at = end;
  }
}

}  // namespace batchcalc
