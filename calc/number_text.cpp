#include "calc/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
#include <fmt/format.h>
#endif

#include "calc/double_bits.h"
#include "calc/wide_multiply.h"

namespace batchcalc {

namespace {

constexpr int kRoundingDigits = 18;
// Fixed notation for 0.d1d2... x 10^D with D in this range, "E" notation outside it.
constexpr int kMinFixedExponent = -3;
constexpr int kMaxFixedExponent = 15;

// The magnitude of a non-zero value as 0.d1...dn x 10^exponent, `kept` being d1...dn as a
// number: n = 15 as cut, fewer once trailing zeros are dropped.
struct Significand {
  std::uint64_t kept = 0;
  int count = 0;
  int exponent = 0;
};

// The same, with the digits written out.
struct Digits {
  // Room for a copy of 15 digits from any digit on, see CopyDigits.
  std::array<char, 2 * kSignificantDigits> digit{};
  int count = 0;
  int exponent = 0;
};

// The longest text: a sign, "0.", the 323 zeros of the smallest subnormal and 15 digits; a copy
// of 15 digits from any place of a text stays within it.
constexpr std::size_t kMaxText = 1 + 2 + 323 + kSignificantDigits;
constexpr std::size_t kMaxExponentText = 4;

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

// 5^k for the scales of the exact path; 5^22 is below 2^64.
constexpr auto kPow5 = [] {
  std::array<std::uint64_t, 23> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 5;
  return powers;
}();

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
  const std::uint64_t quotient =
      shift < 64 ? (value.low >> shift) | (value.high << (64 - shift)) : value.high >> (shift - 64);
  const bool above_half = bit(shift - 1) && (any_below(shift - 1) || (quotient & 1) != 0);
  return above_half ? quotient + 1 : quotient;
}

// The exponents D of 0.d1d2... x 10^D that the exact path meets, and 10^D for each.
constexpr int kMinExactExponent = -4;
constexpr double kPowersOfTen[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,
                                   1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// Where 10^-4 <= magnitude < 10^18, m x 2^e x 10^(18 - D) fits in 128 bits, so the 18 digits
// come from one exact multiplication and one correctly rounded shift; elsewhere it returns false.
bool TryRoundExactly(double magnitude, Rounded18& rounded) {
  if (!(magnitude >= 1e-4 && magnitude < 1e18)) return false;
  const std::uint64_t bits = DoubleBits(magnitude);
  const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int binary_exponent = static_cast<int>(bits >> 52) - 1075;
  // A first guess from the binary exponent (1233 / 4096 is just below log10(2)), at most one
  // too small; a magnitude below 10^18 has at most 18 integer digits. One comparison with the
  // power of ten, without a branch, mostly settles it, so that the loop runs once.
  const int binary_log = binary_exponent + 52;
  int exponent = std::min(
      (binary_log >= 0 ? binary_log * 1233 : binary_log * 1233 - 4095) / 4096 + 1, kRoundingDigits);
  exponent += magnitude >= kPowersOfTen[static_cast<std::size_t>(exponent - kMinExactExponent)];
  for (;;) {
    // m x 2^e x 10^scale = (m x 5^scale) x 2^(e + scale): one product and one shift. Where the
    // shift goes left, the scaled magnitude is an integer, below 10^19 and so below 2^64.
    const int scale = kRoundingDigits - exponent;
    const Wide product = Multiply(mantissa, kPow5[static_cast<std::size_t>(scale)]);
    const int shift = binary_exponent + scale;
    const std::uint64_t digits =
        shift >= 0 ? product.low << shift : ShiftRightRounded(product, -shift);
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
  const char* const end = fmt::format_to_n(buffer.data(), buffer.size(), "{:.17e}", magnitude).out;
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

// The significant digits' value with trailing zeros dropped: at most 14 of the 15 are zeros, so
// dropping 8, 4, 2 and 1 of them where they are there takes four tests at most.
int DropTrailingZeros(std::uint64_t& kept) {
  int dropped = 0;
  for (int zeros = 8; zeros > 0; zeros /= 2) {
    const std::uint64_t scale = kPow10[zeros];
    if (kept % scale == 0) {
      kept /= scale;
      dropped += zeros;
    }
  }
  return dropped;
}

// The eight decimal digits of a number below 10^8, one a byte, the first in the lowest byte, as
// numbers 0 to 9: each step splits every part of the last one in two at once (four digits, two,
// one), so the digits take three rounds of multiplications instead of eight divisions one after
// the other. The multipliers divide exactly over each step's range: 10486 / 2^20 for /100 below
// 10^4, 103 / 2^10 for /10 below 100.
constexpr std::uint64_t DigitBytes(std::uint64_t number) {
  const std::uint64_t fours = (number / 10000) | ((number % 10000) << 32);
  const std::uint64_t high_pairs = ((fours * 10486) >> 20) & 0x0000007F0000007FULL;
  const std::uint64_t pairs = ((fours - 100 * high_pairs) << 16) | high_pairs;
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;
  return tens | ((pairs - 10 * tens) << 8);
}
static_assert(DigitBytes(12345678) == 0x0807060504030201ULL);
static_assert(DigitBytes(99999999) == 0x0909090909090909ULL);
static_assert(DigitBytes(0) == 0);

// Stores the eight bytes lowest first, whatever the target's byte order.
void StoreBytes(std::uint64_t bytes, char* at) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &bytes, sizeof bytes);
  } else {
    for (std::size_t i = 0; i < sizeof bytes; ++i) at[i] = static_cast<char>(bytes >> (8 * i));
  }
}

// Writes the 15 digits of `kept` (10^14 <= kept < 10^15) from `digits` on, in two halves of at
// most eight that are worked out side by side, and returns how many remain without the trailing
// zeros: a zero digit is a zero byte before '0' is added, so the trailing ones are the top bytes
// that are zero.
int WriteSignificantDigits(std::uint64_t kept, char* digits) {
  constexpr std::uint64_t kHalf = kPow10[8];
  constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
  const std::uint64_t high = DigitBytes(kept / kHalf);  // seven digits after a zero byte
  const std::uint64_t low = DigitBytes(kept % kHalf);
  StoreBytes((high >> 8) | kZeros, digits);
  StoreBytes(low | kZeros, digits + 7);
  const int trailing_zeros = low != 0 ? std::countl_zero(low) / 8 : 8 + std::countl_zero(high) / 8;
  return kSignificantDigits - trailing_zeros;
}

// The value rounded to 15 significant digits, all of them kept: 10^14 <= kept < 10^15.
Significand CutToSignificantDigits(double magnitude) {
  Rounded18 rounded{};
  if (!TryRoundExactly(magnitude, rounded)) rounded = RoundByPrinting(magnitude);

  // Cut to 15 digits, the 16th rounding away from zero; a carry out of d1 adds a digit in front.
  constexpr std::uint64_t kCut = kPow10[kRoundingDigits - kSignificantDigits];
  Significand cut{rounded.digits / kCut, kSignificantDigits, rounded.exponent};
  if (rounded.digits % kCut >= kCut / 2) ++cut.kept;
  if (cut.kept == kPow10[kSignificantDigits]) {
    cut.kept /= 10;
    ++cut.exponent;
  }
  return cut;
}

Digits Decompose(double magnitude) {
  const Significand cut = CutToSignificantDigits(magnitude);
  Digits digits;
  digits.count = WriteSignificantDigits(cut.kept, digits.digit.data());
  digits.exponent = cut.exponent;
  return digits;
}

char* WriteZeros(std::size_t count, char* at) {
  std::memset(at, '0', count);
  return at + count;
}

// Copies `count` of the digits from `from` on. The copy is always 15 bytes, which the compiler
// makes a few moves instead of a call: every digit array and text buffer has the room.
char* CopyDigits(const char* from, std::size_t count, char* at) {
  std::memcpy(at, from, kSignificantDigits);
  return at + count;
}

char* WriteFixed(const Digits& d, char* at) {
  const auto count = static_cast<std::size_t>(d.count);
  if (d.exponent <= 0) {
    *at++ = '0';
    *at++ = '.';
    at = WriteZeros(static_cast<std::size_t>(-d.exponent), at);
    return CopyDigits(d.digit.data(), count, at);
  }
  const auto integer_digits = static_cast<std::size_t>(d.exponent);
  if (count <= integer_digits) {
    return WriteZeros(integer_digits - count, CopyDigits(d.digit.data(), count, at));
  }
  at = CopyDigits(d.digit.data(), integer_digits, at);
  *at++ = '.';
  return CopyDigits(d.digit.data() + integer_digits, count - integer_digits, at);
}

char* WriteScientific(const Digits& d, char* at) {
  *at++ = d.digit[0];
  if (d.count > 1) {
    *at++ = '.';
    at = CopyDigits(d.digit.data() + 1, static_cast<std::size_t>(d.count - 1), at);
  }
  *at++ = 'E';
  return std::to_chars(at, at + kMaxExponentText, d.exponent - 1).ptr;
}

char* WriteNumberIn(double value, bool positional, char* at) {
  if (value == 0) {
    *at++ = '0';
    return at;
  }
  if (std::signbit(value)) *at++ = '-';
  const Digits digits = Decompose(std::fabs(value));
  const bool fixed = digits.exponent >= kMinFixedExponent && digits.exponent <= kMaxFixedExponent;
  return fixed || positional ? WriteFixed(digits, at) : WriteScientific(digits, at);
}

// The furthest WriteNumberIn writes outside the positional form: a sign, 14 integer digits, the
// point, and a copy of 15 bytes for the one digit after it.
static_assert(kNumberTextRoom >= 1 + 14 + 1 + kSignificantDigits);

void AppendNumberIn(double value, bool positional, std::string& out) {
  std::array<char, kMaxText> text;
  const char* const end = WriteNumberIn(value, positional, text.data());
  out.append(text.data(), static_cast<std::size_t>(end - text.data()));
}

}  // namespace

std::string FormatNumber(double value) {
  std::string text;
  AppendNumber(value, text);
  return text;
}

char* WriteNumber(double value, char* at) { return WriteNumberIn(value, false, at); }

void AppendNumber(double value, std::string& out) { AppendNumberIn(value, false, out); }

void AppendNumberPositional(double value, std::string& out) { AppendNumberIn(value, true, out); }

void AppendNumberDecimals(double value, int decimals, std::string& out) {
  std::string digits;
  AppendNumberPositional(value, digits);
  const bool negative = digits.front() == '-';
  if (negative) digits.erase(0, 1);
  const std::size_t point = std::min(digits.find('.'), digits.size());
  const auto wanted = static_cast<std::size_t>(decimals);
  std::size_t fraction = digits.size() - std::min(point + 1, digits.size());
  bool round_up = false;
  if (point < digits.size()) digits.erase(point, 1);
  if (fraction > wanted) {
    round_up = digits[point + wanted] >= '5';
    digits.resize(point + wanted);
    fraction = wanted;
  }
  digits.append(wanted - fraction, '0');
  // Rounding up carries through the nines; all nines become a 1 and zeros.
  std::size_t at = digits.size();
  while (round_up && at > 0) {
    round_up = digits[--at] == '9';
    digits[at] = round_up ? '0' : static_cast<char>(digits[at] + 1);
  }
  if (round_up) digits.insert(digits.begin(), '1');
  if (negative && digits.find_first_not_of('0') != std::string::npos) out += '-';
  out.append(digits, 0, digits.size() - wanted);
  if (wanted == 0) return;
  out += '.';
  out.append(digits, digits.size() - wanted, wanted);
}

bool ReadBackExactly(double value, double& read_back) {
  if (value == 0 || !std::isfinite(value)) return false;
  // The text's value is kept x 10^scale, kept below 10^15 and so an exact Double, as is 10^|scale|
  // up to 10^18: one correctly rounded operation gives what reading the text gives.
  constexpr int kExactScale = 18;
  Significand cut = CutToSignificantDigits(std::fabs(value));
  cut.count -= DropTrailingZeros(cut.kept);
  const int scale = cut.exponent - cut.count;
  if (scale < -kExactScale || scale > kExactScale) return false;
  const auto kept = static_cast<double>(cut.kept);
  const auto power = static_cast<double>(kPow10[scale < 0 ? -scale : scale]);
  const double magnitude = scale < 0 ? kept / power : kept * power;
  read_back = std::signbit(value) ? -magnitude : magnitude;
  return true;
}

}  // namespace batchcalc
