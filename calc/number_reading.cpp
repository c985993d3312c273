#include "calc/number_reading.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "calc/decimal_reading.h"
#include "calc/double_bits.h"
#include "calc/errors.h"
#include "calc/formula_scanner.h"

namespace batchcalc {

namespace {

// Exponent digits are read only until the exponent reaches this value.
constexpr int kExponentLimit = 500;

// The largest finite value of the x87 extended format, (2^64 - 1) x 2^16320 =
// 1.18973149535723176502...e4932, has 4933 integer digits. Beyond it a text is not a number at all.
constexpr int kExtendedMaxExponent = 4933;
constexpr int kExtendedMaxBinaryExponent = 16320;

// The parts of a text that matched the grammar.
struct Scanned {
  bool negative = false;
  std::string_view integer_digits;
  std::string_view fraction_digits;
  int exponent = 0;
};

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// Matches the whole text against the grammar of a number; false when it does not match.
bool TryScan(std::string_view text, Scanned& number) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    number.negative = text[pos] == '-';
    ++pos;
  }
  std::size_t end = SkipDigits(text, pos);
  number.integer_digits = text.substr(pos, end - pos);
  pos = end;
  bool has_point = false;
  if (pos < text.size() && text[pos] == '.') {
    has_point = true;
    end = SkipDigits(text, ++pos);
    number.fraction_digits = text.substr(pos, end - pos);
    pos = end;
  }
  if (number.integer_digits.empty() && !has_point) return false;
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    bool exponent_negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      exponent_negative = text[pos] == '-';
      ++pos;
    }
    int exponent = 0;
    while (pos < text.size() && IsDigit(text[pos]) && exponent < kExponentLimit) {
      exponent = exponent * 10 + (text[pos] - '0');
      ++pos;
    }
    number.exponent = exponent_negative ? -exponent : exponent;
  }
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos == text.size();
}

// All 4933 digits of the largest extended value, worked out once on first use: only a text of that
// order of magnitude needs more than its exponent to be placed.
const std::string& ExtendedMaxDigits() {
  static const std::string digits = [] {
    // Base 10^9 limbs, the lowest first; doubling 30 times at once keeps each step within 64 bits.
    constexpr std::uint64_t kLimbBase = 1000000000;
    constexpr int kDoublings = 30;
    static_assert(kExtendedMaxBinaryExponent % kDoublings == 0);
    std::vector<std::uint64_t> limbs = {709551615, 446744073, 18};  // 2^64 - 1
    for (int done = 0; done < kExtendedMaxBinaryExponent; done += kDoublings) {
      std::uint64_t carry = 0;
      for (std::uint64_t& limb : limbs) {
        const std::uint64_t doubled = (limb << kDoublings) + carry;
        limb = doubled % kLimbBase;
        carry = doubled / kLimbBase;
      }
      for (; carry != 0; carry /= kLimbBase) limbs.push_back(carry % kLimbBase);
    }
    std::string text = std::to_string(limbs.back());
    for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      text.append(9 - part.size(), '0');
      text += part;
    }
    return text;
  }();
  return digits;
}

// True when the digits, read as 0.d1d2... x 10^exponent with d1 != 0, exceed the extended range.
bool BeyondExtended(std::string_view significant, std::int64_t exponent) {
  if (exponent != kExtendedMaxExponent) return exponent > kExtendedMaxExponent;
  const std::string_view largest = ExtendedMaxDigits();
  const std::size_t n = std::min(significant.size(), largest.size());
  const int order = significant.substr(0, n).compare(largest.substr(0, n));
  if (order != 0) return order > 0;
  return significant.find_first_not_of('0', largest.size()) != std::string_view::npos;
}

// The decimal exponent D of 0.d1d2... x 10^D with d1 the first non-zero digit, and the digits
// from d1 on; no digits when the value is zero.
std::int64_t Normalise(const Scanned& number, std::string& significant) {
  significant.assign(number.integer_digits);
  significant.append(number.fraction_digits);
  const std::size_t leading_zeros =
      std::min(significant.find_first_not_of('0'), significant.size());
  significant.erase(0, leading_zeros);
  return static_cast<std::int64_t>(number.integer_digits.size()) -
         static_cast<std::int64_t>(leading_zeros) + number.exponent;
}

// Powers of ten that a Double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactIntegerLimit = 1ULL << 53;
constexpr int kMaxPlainDigits = 19;

constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Eight bytes of text as one number, the first byte lowest, whatever the target's byte order.
std::uint64_t LoadBytes(const char* at) {
  std::uint64_t bytes = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bytes, at, sizeof bytes);
  } else {
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
      bytes |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
    }
  }
  return bytes;
}

// Appends the run of digits from `at` on to `digits` (modulo 2^64, as digits * 10 + d one at a
// time would) and returns where the run ends. Eight bytes at a time where the text has them: the
// bytes that are digits are found at once, and up to eight digits are combined in three
// multiplications instead of a chain of eight.
[[gnu::always_inline]] inline const char* AppendDigits(const char* at, const char* end,
                                                       std::uint64_t& digits) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0ULL;
  while (end - at >= 8) {
    // A byte is a digit when it is '0' + d with d <= 9: no high nibble, nor one after adding 6.
    // A carry out of a byte that is no digit only changes bytes after it, which are not looked at.
    const std::uint64_t values = LoadBytes(at) ^ (0x30 * kOnes);
    const std::uint64_t non_digits = (values | (values + 6 * kOnes)) & kHighNibbles;
    const int count = non_digits == 0 ? 8 : std::countr_zero(non_digits) / 8;
    if (count == 0) return at;
    // The run's digits moved to the top bytes, with zero digits in front of them.
    std::uint64_t number = values << (8 * (8 - count));
    number = (number * 10 + (number >> 8)) & 0x00FF00FF00FF00FFULL;
    number = (number * 100 + (number >> 16)) & 0x0000FFFF0000FFFFULL;
    number = (number * 10000 + (number >> 32)) & 0xFFFFFFFFULL;
    digits = digits * kPow10[count] + number;
    at += count;
    if (count < 8) return at;
  }
  for (; at != end && IsDigit(*at); ++at) {
    digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
  }
  return at;
}

}  // namespace

// Most fields are plain decimals such as "-562.7241": digits below 2^53 and at most 22 of them
// after the point make both the digits and the power of ten exact Doubles, so their quotient is
// the correctly rounded value.
std::size_t ReadLeadingDecimal(std::string_view text, double& value) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* at = begin;
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  const char* const first = at;
  // Leading zeros add no significant digit, so they are skipped before digits are counted.
  while (at != end && *at == '0') ++at;
  std::uint64_t digits = 0;
  const char* counted = at;
  at = AppendDigits(at, end, digits);
  std::ptrdiff_t significant = at - counted;
  std::ptrdiff_t fraction = 0;
  const bool point = at != end && *at == '.';
  if (point) {
    const char* const fraction_start = ++at;
    if (digits == 0) {
      while (at != end && *at == '0') ++at;
    }
    counted = at;
    at = AppendDigits(at, end, digits);
    significant += at - counted;
    fraction = at - fraction_start;
  }
  const bool any_digit = at - first > (point ? 1 : 0);
  if (!any_digit) return 0;
  if (significant <= kMaxPlainDigits && digits <= kExactIntegerLimit &&
      fraction < static_cast<std::ptrdiff_t>(std::size(kExactPowers))) {
    // Through the signed type, which every target converts in one instruction.
    value = static_cast<double>(static_cast<std::int64_t>(digits)) / kExactPowers[fraction];
    // The sign bit set without a branch: half the fields of many inputs are negative, at random.
    value = DoubleFromBits(DoubleBits(value) | (std::uint64_t{negative} << 63));
    return static_cast<std::size_t>(at - begin);
  }
  // More digits: ReadDecimal rounds them correctly too. Only a result far from the Double range's
  // ends is taken here; zero, subnormals and overflow are settled by ReadNumber's rules.
  double read = 0;
  const auto [read_end, error] = ReadDecimal(begin, at, read);
  if (error != std::errc() || read_end != at || !std::isnormal(read)) return 0;
  value = read;
  return static_cast<std::size_t>(at - begin);
}

Failure TryReadNumber(std::string_view text, double& value) {
  if (!text.empty() && ReadLeadingDecimal(text, value) == text.size()) return Failure::kNone;

  Scanned number;
  if (!TryScan(text, number)) return Failure::kNotANumber;

  std::string digits;
  const std::int64_t exponent = Normalise(number, digits);
  if (digits.empty()) {
    value = number.negative ? -0.0 : 0.0;
    return Failure::kNone;
  }
  if (BeyondExtended(digits, exponent)) return Failure::kNotANumber;

  // "-0.ddd" followed by "e<exponent>" is a text that ReadDecimal reads with correct rounding.
  std::string canonical = number.negative ? "-0." : "0.";
  canonical += digits;
  canonical += 'e';
  canonical += std::to_string(exponent);
  double read = 0;
  const auto [end, error] =
      ReadDecimal(canonical.data(), canonical.data() + canonical.size(), read);
  // Below the Double range the value is zero; above it, it cannot be stored.
  if (error == std::errc::result_out_of_range || std::isinf(read)) {
    if (exponent >= 0) return Failure::kOverflow;
    value = number.negative ? -0.0 : 0.0;
    return Failure::kNone;
  }
  if (error != std::errc() || end != canonical.data() + canonical.size()) {
    return Failure::kNotANumber;
  }
  value = read;
  return Failure::kNone;
}

double ReadNumber(std::string_view text) {
  double value = 0;
  const Failure failure = TryReadNumber(text, value);
  if (failure != Failure::kNone) [[unlikely]]
    ThrowFailure(failure, text);
  return value;
}

}  // namespace batchcalc
