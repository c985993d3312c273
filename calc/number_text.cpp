#include "calc/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace batchcalc {

namespace {

constexpr int kRoundingDigits = 18;
constexpr int kSignificantDigits = 15;
// Fixed notation for 0.d1d2... x 10^D with D in this range, "E" notation outside it.
constexpr int kMinFixedExponent = -3;
constexpr int kMaxFixedExponent = 15;

// The magnitude of a non-zero value as 0.d1...dn x 10^exponent: n <= 15, dn != 0.
struct Digits {
  std::array<char, kRoundingDigits> digit{};
  int count = 0;
  int exponent = 0;
};

Digits Decompose(double magnitude) {
  // "d.ddddddddddddddddde+XXX": the value correctly rounded to 18 significant digits.
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, kRoundingDigits - 1);
  Digits digits;
  digits.digit[0] = buffer[0];
  for (int i = 1; i < kRoundingDigits; ++i) digits.digit[i] = buffer[i + 1];
  int exponent = 0;
  const char* exponent_text = buffer.data() + kRoundingDigits + 2;
  if (*exponent_text == '+') ++exponent_text;
  std::from_chars(exponent_text, result.ptr, exponent);
  digits.exponent = exponent + 1;

  // Cut to 15 digits, the 16th rounding away from zero; a carry out of d1 adds a digit in front.
  digits.count = kSignificantDigits;
  if (digits.digit[kSignificantDigits] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && digits.digit[i] == '9') digits.digit[i--] = '0';
    if (i >= 0) {
      ++digits.digit[i];
    } else {
      digits.digit[0] = '1';
      ++digits.exponent;
    }
  }
  while (digits.count > 1 && digits.digit[digits.count - 1] == '0') --digits.count;
  return digits;
}

void AppendFixed(const Digits& d, std::string& out) {
  if (d.exponent <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent), '0');
    out.append(d.digit.data(), static_cast<std::size_t>(d.count));
    return;
  }
  const auto integer_digits = static_cast<std::size_t>(d.exponent);
  const auto count = static_cast<std::size_t>(d.count);
  if (count <= integer_digits) {
    out.append(d.digit.data(), count);
    out.append(integer_digits - count, '0');
    return;
  }
  out.append(d.digit.data(), integer_digits);
  out += '.';
  out.append(d.digit.data() + integer_digits, count - integer_digits);
}

void AppendScientific(const Digits& d, std::string& out) {
  out += d.digit[0];
  if (d.count > 1) {
    out += '.';
    out.append(d.digit.data() + 1, static_cast<std::size_t>(d.count - 1));
  }
  out += 'E';
  std::array<char, 8> exponent{};
  const auto result =
      std::to_chars(exponent.data(), exponent.data() + exponent.size(), d.exponent - 1);
  out.append(exponent.data(), result.ptr);
}

void AppendNumberIn(double value, bool positional, std::string& out) {
  if (value == 0) {
    out += '0';
    return;
  }
  if (std::signbit(value)) out += '-';
  const Digits digits = Decompose(std::fabs(value));
  const bool fixed = digits.exponent >= kMinFixedExponent && digits.exponent <= kMaxFixedExponent;
  if (fixed || positional) {
    AppendFixed(digits, out);
  } else {
    AppendScientific(digits, out);
  }
}

}  // namespace

std::string FormatNumber(double value) {
  std::string text;
  AppendNumber(value, text);
  return text;
}

void AppendNumber(double value, std::string& out) { AppendNumberIn(value, false, out); }

void AppendNumberPositional(double value, std::string& out) { AppendNumberIn(value, true, out); }

}  // namespace batchcalc
