/*
 * Brings a double and a printed number to one normal form, so that their digits can be compared as
 * strings. In both, the exponent counts from a point placed just before the first nonzero digit.
 */
#include "tests/support/reference_number_text.h"

#include <charconv>

#if !defined(__cpp_lib_to_chars)
#include <fmt/format.h>
#endif

namespace batchcalc::testing {

// Where the standard library cannot print with a precision, {fmt} prints the same digits.
std::string ReferenceDigits(double magnitude) {
  char buffer[40];
#if defined(__cpp_lib_to_chars)
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17)
          .ptr;
#else
  const auto end = fmt::format_to_n(buffer, sizeof buffer, "{:.17e}", magnitude).out;
#endif
  // Leaves out the point at index 1. The "e" stands at index 19, so the signed exponent starts at
  // 20.
  const std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, buffer + 19);
  int exponent = std::stoi(std::string(buffer + 20, end)) + 1;
  std::string kept = digits.substr(0, 15);
  if (digits[15] >= '5') {
    int i = 14;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
      kept[static_cast<std::size_t>(i--)] = '0';
    // 9.999999999999999 has sixteen nines: the carry runs off the front, "1" stays and the
    // exponent goes from 1 to 2.
    if (i < 0) {
      kept = std::string(1, '1');  // every digit carried over
      ++exponent;
    } else {
      ++kept[static_cast<std::size_t>(i)];
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  return kept + "e" + std::to_string(exponent);
}

std::string DigitsOf(const std::string& text) {
  std::string digits;
  int exponent = 0;
  const auto e = text.find('E');
  const std::string mantissa = text.substr(0, e);
  const auto point = mantissa.find('.');
  const std::string integer = mantissa.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : mantissa.substr(point + 1);
  digits = integer + fraction;
  exponent = static_cast<int>(integer.size());
  if (e != std::string::npos) exponent = std::stoi(text.substr(e + 1)) + 1;
  const std::size_t leading_zeros = digits.find_first_not_of('0');
  // Leading zeros lower the exponent: "0.04" gives the digits "004" and 1 - 2 = -1, so "4e-1". In
  // "E" notation the first digit is taken to be nonzero. A nonzero digit must exist, or substr
  // throws.
  if (e == std::string::npos) exponent -= static_cast<int>(leading_zeros);
  digits = digits.substr(leading_zeros);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits + "e" + std::to_string(exponent);
}

}  // namespace batchcalc::testing
