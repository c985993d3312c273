#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace batchcalc {

// How many significant digits a number's text has at most, and so how many of a value's digits
// count: the text form below writes no more, and a field of no more bytes holds no more.
inline constexpr int kSignificantDigits = 15;

// The number text form of a finite Double: 15 significant digits (taken from the value rounded
// to 18 digits, the 16th digit rounding away from zero), no trailing zeros, fixed notation for
// decimal exponents -3 to 15 of 0.d1d2... and "E" notation outside them; zero of either sign is
// "0".
//   1.0 / 3 -> "0.333333333333333"   0.00001 -> "1E-5"   1e15 -> "1E15"
//   1234567890123456 -> "1.23456789012346E15"   DBL_MAX -> "1.79769313486232E308"
std::string FormatNumber(double value);

// The room WriteNumber needs: more than its text, as it copies digits in blocks of fixed size.
inline constexpr std::size_t kNumberTextRoom = 32;

// Writes FormatNumber(value) at `at`, which has room for kNumberTextRoom bytes, and returns its
// end: for a text written at a pointer, such as many rows' results at once.
char* WriteNumber(double value, char* at);

// Appends FormatNumber(value) to `out`.
void AppendNumber(double value, std::string& out);

// Appends the same digits as FormatNumber(value), always in fixed notation, so that a reader that
// knows no exponent reads the same value: 1e20 -> "100000000000000000000", 1.5e-5 -> "0.000015".
void AppendNumberPositional(double value, std::string& out);

// Appends the number with exactly `decimals` digits after the point (none and no point for 0), in
// fixed notation: the digits of FormatNumber(value) rounded half away from zero, never "-0":
//   1.005, 2 -> "1.01"   2.675, 2 -> "2.68"   -2.5, 0 -> "-3"   1e20, 2 ->
//   "100000000000000000000.00" -0.001, 2 -> "0.00"   0.1, 3 -> "0.100"   999.995, 2 -> "1000.00"
void AppendNumberDecimals(double value, int decimals, std::string& out);

// Sets `read_back` to what ReadNumber gives for FormatNumber(value), for a finite non-zero value
// whose 15 digits stand within 18 places of the point, where no text is needed for it:
// 204.29533645397993 -> 204.295336453980, 1.0 / 3 -> 0.333333333333333. Returns false, leaving
// `read_back` alone, for any other value.
bool ReadBackExactly(double value, double& read_back);

}  // namespace batchcalc
