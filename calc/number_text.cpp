#include "calc/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
#include <fmt/format.h>
#endif

#include "calc/double_bits.h"
#include "calc/wide_multiply.h"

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

// A value rounded to 18 significant digits: 0.NNNNNNNNNNNNNNNNNN x 10^exponent.
struct Rounded18 {
  std::uint64_t digits;
  int exponent;
};

constexpr std::uint64_t kPow10[] = {1ULL,
                                    10ULL,
                                    100ULL,
                                    1000ULL,
                                    10000ULL,
                                    100000ULL,
                                    1000000ULL,
                                    10000000ULL,
                                    100000000ULL,
                                    1000000000ULL,
                                    10000000000ULL,
                                    100000000000ULL,
                                    1000000000000ULL,
                                    10000000000000ULL,
                                    100000000000000ULL,
                                    1000000000000000ULL,
                                    10000000000000000ULL,
                                    100000000000000000ULL,
                                    1000000000000000000ULL};
constexpr std::uint64_t kMin18 = kPow10[17];
constexpr std::uint64_t kMax18 = kPow10[18];

// mantissa x 10^scale, for a product that fits in 128 bits.
Wide ScaleByPowerOfTen(std::uint64_t mantissa, int scale) {
  Wide product{0, mantissa};
  for (int k = scale; k > 0; k -= 18) {
    const std::uint64_t factor = kPow10[std::min(k, 18)];
    const Wide low = Multiply(product.low, factor);
    product = {product.high * factor + low.high, low.low};
  }
  return product;
}

// value / 2^shift rounded to the nearest integer, a tie to the even one; 0 < shift < 128 and the
// result below 2^64.
std::uint64_t ShiftRightRounded(const Wide& value, int shift) {
  const auto bit = [&value](int k) {
    return ((k < 64 ? value.low >> k : value.high >> (k - 64)) & 1) != 0;
  };
  // Whether any of the bits below bit k is set.
  const auto any_below = [&value](int k) {
    if (k <= 64) return k > 0 && (value.low & (~0ULL >> (64 - k))) != 0;
    return value.low != 0 || (value.high & (~0ULL >> (128 - k))) != 0;
  };
  const std::uint64_t quotient = shift < 64 ? (value.low >> shift) | (value.high << (64 - shift))
                                            : value.high >> (shift - 64);
  const bool above_half = bit(shift - 1) && (any_below(shift - 1) || (quotient & 1) != 0);
  return above_half ? quotient + 1 : quotient;
}

// Where 10^-4 <= magnitude < 10^18, m x 2^e x 10^(18 - D) fits in 128 bits, so the 18 digits
// come from one exact multiplication and one correctly rounded shift.
bool RoundExactly(double magnitude, Rounded18& rounded) {
  if (!(magnitude >= 1e-4 && magnitude < 1e18)) return false;
  const std::uint64_t bits = DoubleBits(magnitude);
  const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int binary_exponent = static_cast<int>(bits >> 52) - 1075;
  // A first guess from the binary exponent (1233 / 4096 is just below log10(2)), at most one
  // too small; a magnitude below 10^18 has at most 18 integer digits.
  const int binary_log = binary_exponent + 52;
  int exponent = std::min(
      (binary_log >= 0 ? binary_log * 1233 : binary_log * 1233 - 4095) / 4096 + 1, kRoundingDigits);
  for (;;) {
    const Wide product = ScaleByPowerOfTen(mantissa, kRoundingDigits - exponent);
    // A magnitude of 2^52 or more is an integer below 10^18: scaled, it is still below 2^64.
    const std::uint64_t digits = binary_exponent >= 0
                                     ? product.low << binary_exponent
                                     : ShiftRightRounded(product, -binary_exponent);
    // The logarithm may be one off next to a power of ten; the digit count settles it.
    if (digits >= kMax18 && digits % 10 != 0) {
      ++exponent;
    } else if (digits < kMin18) {
      --exponent;
    } else {
      rounded = {digits >= kMax18 ? digits / 10 : digits,
                 digits >= kMax18 ? exponent + 1 : exponent};
      return true;
    }
  }
}

// Any other magnitude: the 18 digits as a library prints them, correctly rounded. The standard
// library is the faster printer; where it cannot print with a precision, {fmt} prints the same
// digits.
Rounded18 RoundByPrinting(double magnitude) {
  std::array<char, 32> buffer{};
#if defined(__cpp_lib_to_chars)
  const char* const end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                        std::chars_format::scientific, kRoundingDigits - 1)
                              .ptr;
#else
  const char* const end =
      fmt::format_to_n(buffer.data(), buffer.size(), "{:.17e}", magnitude).out;
#endif
  std::uint64_t digits = static_cast<std::uint64_t>(buffer[0] - '0');
  for (std::size_t i = 2; i <= kRoundingDigits; ++i) {
    digits = digits * 10 + static_cast<std::uint64_t>(buffer[i] - '0');
  }
  int exponent = 0;
  const char* exponent_text = buffer.data() + kRoundingDigits + 2;
  if (*exponent_text == '+') ++exponent_text;
  std::from_chars(exponent_text, end, exponent);
  return {digits, exponent + 1};
}

Digits Decompose(double magnitude) {
  Rounded18 rounded{};
  if (!RoundExactly(magnitude, rounded)) rounded = RoundByPrinting(magnitude);

  // Cut to 15 digits, the 16th rounding away from zero; a carry out of d1 adds a digit in front.
  constexpr std::uint64_t kCut = kPow10[kRoundingDigits - kSignificantDigits];
  std::uint64_t kept = rounded.digits / kCut;
  if (rounded.digits % kCut >= kCut / 2) ++kept;
  Digits digits;
  digits.exponent = rounded.exponent;
  if (kept == kPow10[kSignificantDigits]) {
    kept /= 10;
    ++digits.exponent;
  }
  digits.count = kSignificantDigits;
  while (kept % 10 == 0) {
    kept /= 10;
    --digits.count;
  }
  for (int i = digits.count - 1; i >= 0; --i) {
    digits.digit[static_cast<std::size_t>(i)] = static_cast<char>('0' + kept % 10);
    kept /= 10;
  }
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
