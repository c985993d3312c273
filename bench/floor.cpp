// The floor that bench/compare.sh measures the tool against: as little work as prints the bytes
// of `batchcalc 'A+2*(B+3*C)'` for rows of three plain numbers. It reads each field with
// fast_float, computes the formula as written here and prints each result's number text form;
// it knows no other formula, no spaces around a field and no error line, and stops at the first
// row it cannot read rather than print other bytes. It is the yardstick, not a design: what is
// left of the tool's time beside it is the cost of reading the formula at run time, of the rules
// it leaves out, and of a slower way of reading or printing where the tool has a faster one.
//
// usage: floor [THREADS] < rows > results
//   THREADS (1 unless told): each block of the input is split at line breaks among that many
//   threads, and their results are written in the input's order.

#include <fast_float/fast_float.h>
#include <unistd.h>

#include <array>
#include <barrier>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int kSignificantDigits = 15;
constexpr int kRoundingDigits = 18;
// A field of at most this many characters holds at most 15 significant digits, and the tool's
// formula then reads the field's own value.
constexpr std::ptrdiff_t kShortField = 15;
// Each thread's share of a block: small enough to stay in the processor's cache.
constexpr std::size_t kBlockPerThread = 256 * 1024;
// A row of three numbers takes at least 6 bytes and gives at most 23 ("-1.23456789012346E-100"
// and its line break), so a part's results take less than 4 bytes a byte of it; the copies below
// write up to 32 bytes past a result's end.
constexpr std::size_t kResultRoom = 4;
constexpr std::size_t kCopySlack = 32;

// base^0 to base^(N - 1).
template <std::size_t N>
constexpr std::array<std::uint64_t, N> PowersOf(std::uint64_t base) {
  std::array<std::uint64_t, N> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < N; ++k) powers[k] = powers[k - 1] * base;
  return powers;
}

constexpr auto kTenTo = PowersOf<19>(10);
// The scales that the exact path meets.
constexpr auto kFiveTo = PowersOf<23>(5);

// 10^-4 to 10^22 as doubles (TenTo(k) is 10^k). Those from 10^0 on are exact, so that one
// multiplication or division by them rounds correctly; each of 10^-4 to 10^-1 lies just above the
// power it stands for, so that for any double x, x >= TenTo(k) exactly when x >= 10^k.
constexpr int kTensFrom = -4;
constexpr double kTens[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,
                            1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                            1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double TenTo(int k) { return kTens[k - kTensFrom]; }

// A magnitude's leading n digits (18 or 15) as an integer: digits x 10^(exponent - n), that is
// 0.d1d2...dn x 10^exponent.
struct Decimal {
  std::uint64_t digits;
  int exponent;
};

// m x 2^binary x 10^scale rounded to an integer, ties to the even one, for 0 <= scale <= 22 and a
// result below 2^64; m below 2^53, so that m x 5^scale fits in 128 bits.
std::uint64_t ScaleRounded(std::uint64_t m, int binary, int scale) {
  const Wide product = static_cast<Wide>(m) * kFiveTo[static_cast<std::size_t>(scale)];
  const int shift = binary + scale;
  if (shift >= 0) return static_cast<std::uint64_t>(product << shift);
  const int drop = -shift;
  const auto quotient = static_cast<std::uint64_t>(product >> drop);
  const Wide rest = product & ((static_cast<Wide>(1) << drop) - 1);
  const Wide half = static_cast<Wide>(1) << (drop - 1);
  return quotient + (rest > half || (rest == half && (quotient & 1) != 0));
}

// The magnitude rounded to 18 significant digits. From 10^-4 to 10^18 exactly in integers: the
// binary exponent gives the decimal one, one comparison settles it, and one product and one
// rounded shift give the digits; outside that, as the standard library prints them.
Decimal RoundTo18(double magnitude) {
  if (magnitude >= 1e-4 && magnitude < 1e18) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const std::uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int binary = static_cast<int>(bits >> 52) - 1075;
    // floor((binary + 52) x log10(2)), exact over this range: 2^(binary + 52) <= magnitude.
    const int lower = ((binary + 52) * 78913) >> 18;
    const int exponent = lower + 1 + (magnitude >= TenTo(lower + 1));
    const std::uint64_t digits = ScaleRounded(m, binary, kRoundingDigits - exponent);
    // Rounding up from all nines carries into a 19th digit.
    if (digits == kTenTo[kRoundingDigits]) return {kTenTo[kRoundingDigits - 1], exponent + 1};
    return {digits, exponent};
  }
  char text[32];
  const char* const end = std::to_chars(text, text + sizeof text, magnitude,
                                        std::chars_format::scientific, kRoundingDigits - 1)
                              .ptr;
  std::uint64_t digits = static_cast<std::uint64_t>(text[0] - '0');
  for (int i = 2; i <= kRoundingDigits; ++i) {
    digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  int exponent = 0;
  const char* at = text + kRoundingDigits + 2;  // past "d.ddddddddddddddddde"
  std::from_chars(at + (*at == '+'), end, exponent);
  return {digits, exponent + 1};
}

// The text form's 15 digits of a non-zero magnitude: its 18 digits cut at the 15th, a 16th of
// 5 or more rounding away from zero.
Decimal RoundTo15(double magnitude) {
  const Decimal rounded = RoundTo18(magnitude);
  constexpr std::uint64_t kCut = 1000;
  const std::uint64_t digits = rounded.digits / kCut + (rounded.digits % kCut >= kCut / 2);
  if (digits == kTenTo[kSignificantDigits])
    return {kTenTo[kSignificantDigits - 1], rounded.exponent + 1};
  return {digits, rounded.exponent};
}

// The digits of n < 10^8 as eight characters, the first in the lowest byte, before '0' is added:
// 10^4 in two halves of 32 bits, then 100 in four of 16, then 10 in eight bytes, each step
// dividing every part at once by a multiplication that is exact over the part's range.
std::uint64_t EightDigitValues(std::uint64_t n) {
  const std::uint64_t fours = (n / 10000) | ((n % 10000) << 32);
  const std::uint64_t hundreds = ((fours * 5243) >> 19) & 0x0000007F0000007FULL;
  const std::uint64_t twos = hundreds | ((fours - 100 * hundreds) << 16);
  const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000FULL;
  return tens | ((twos - 10 * tens) << 8);
}

// The 15 digits of 10^14 <= value < 10^15 as characters from `at` on, followed by '0's up to 32
// bytes, so that a copy of 16 bytes from any digit stays within them. Returns how many are left
// once the trailing zeros are dropped: a zero digit is a zero byte before '0' is added.
int WriteDigits(std::uint64_t value, char (&at)[32]) {
  static_assert(std::endian::native == std::endian::little);
  constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
  const std::uint64_t high = EightDigitValues(value / 100000000);  // a leading zero, then 7
  const std::uint64_t low = EightDigitValues(value % 100000000);
  const std::uint64_t first = (high >> 8) | kZeros;
  const std::uint64_t second = low | kZeros;
  std::memcpy(at, &first, 8);
  std::memcpy(at + 7, &second, 8);
  std::memset(at + kSignificantDigits, '0', sizeof at - kSignificantDigits);
  const int trailing = low != 0 ? std::countl_zero(low) / 8 : 8 + std::countl_zero(high) / 8;
  return kSignificantDigits - trailing;
}

// Writes the number text form of a finite value at `out`, which has room for its text and 32
// bytes more, and returns its end: fixed notation for 0.d1d2... x 10^D with D from -3 to 15,
// "E" notation outside them; "0" for zero of either sign.
char* WriteNumber(double value, char* out) {
  if (value == 0) {
    *out = '0';
    return out + 1;
  }
  if (std::signbit(value)) *out++ = '-';
  const Decimal decimal = RoundTo15(std::fabs(value));
  char digits[32];
  const int count = WriteDigits(decimal.digits, digits);
  const int exponent = decimal.exponent;
  if (exponent >= 1 && exponent <= 15) {
    std::memcpy(out, digits, 16);  // beyond the digits, the '0's of a whole number
    if (count <= exponent) return out + exponent;
    out[exponent] = '.';
    std::memcpy(out + exponent + 1, digits + exponent, 16);
    return out + count + 1;
  }
  if (exponent <= 0 && exponent >= -3) {
    std::memcpy(out, "0.000", 5);
    out += 2 - exponent;
    std::memcpy(out, digits, 16);
    return out + count;
  }
  *out++ = digits[0];
  if (count > 1) {
    *out = '.';
    std::memcpy(out + 1, digits + 1, 16);
    out += count;
  }
  *out++ = 'E';
  return std::to_chars(out, out + 4, exponent - 1).ptr;
}

// What the tool's formula reads where a field of more than 15 significant digits stood: its value
// written with the text form's 15 digits and read again. 15 digits and a power of ten up to 10^22
// are exact doubles, so one multiplication or division rounds as reading the text would.
double ReadBack(double value) {
  if (value == 0) return value;
  const Decimal decimal = RoundTo15(std::fabs(value));
  const int scale = decimal.exponent - kSignificantDigits;
  double magnitude = 0;
  if (scale >= -22 && scale <= 22) {
    const auto digits = static_cast<double>(decimal.digits);
    magnitude = scale < 0 ? digits / TenTo(-scale) : digits * TenTo(scale);
  } else {
    char text[64];
    const char* const end = WriteNumber(std::fabs(value), text);
    fast_float::from_chars(text, end, magnitude);
  }
  return std::signbit(value) ? -magnitude : magnitude;
}

const char* ReadField(const char* at, const char* end, double& value) {
  const fast_float::from_chars_result read = fast_float::from_chars(at, end, value);
  if (read.ec != std::errc()) throw std::runtime_error("a row that is not three plain numbers");
  if (read.ptr - at > kShortField) value = ReadBack(value);
  return read.ptr;
}

const char* Expect(const char* at, char separator) {
  if (*at != separator) throw std::runtime_error("a row that is not three plain numbers");
  return at + 1;
}

// Computes the rows of [begin, end), which ends with a line break, into `out`, and returns the
// results' end.
char* ComputeRows(const char* begin, const char* end, char* out) {
  const char* at = begin;
  while (at < end) {
    double a = 0;
    double b = 0;
    double c = 0;
    at = Expect(ReadField(at, end, a), ',');
    at = Expect(ReadField(at, end, b), ',');
    at = ReadField(at, end, c);
    if (*at == '\r') ++at;
    at = Expect(at, '\n');
    const double result = a + 2 * (b + 3 * c);
    if (!std::isfinite(result)) throw std::runtime_error("a result beyond the range of a double");
    out = WriteNumber(result, out);
    *out++ = '\n';
  }
  return out;
}

void WriteAll(const char* from, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, from, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::system_error(errno, std::generic_category(), "write");
    from += written;
    size -= static_cast<std::size_t>(written);
  }
}

// One thread's share of a block and what became of it.
struct Part {
  const char* begin = nullptr;
  const char* end = nullptr;
  std::vector<char> results;
  std::size_t size = 0;
  std::exception_ptr failure;

  void Compute() {
    try {
      const auto needed = static_cast<std::size_t>(end - begin) * kResultRoom + kCopySlack;
      if (results.size() < needed) results.resize(needed);
      size = static_cast<std::size_t>(ComputeRows(begin, end, results.data()) - results.data());
    } catch (...) {
      failure = std::current_exception();
    }
  }
};

// Splits [begin, end), which ends with a line break, into parts of about equal size that each end
// with one.
void Split(const char* begin, const char* end, std::vector<Part>& parts) {
  const auto size = static_cast<std::size_t>(end - begin);
  const char* from = begin;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const char* to = i + 1 == parts.size() ? end : begin + size * (i + 1) / parts.size();
    if (to < from) to = from;
    while (to < end && to > begin && to[-1] != '\n') ++to;
    parts[i].begin = from;
    parts[i].end = to;
    from = to;
  }
}

// Reads standard input a block at a time, each block cut after its last line break, computes the
// block's parts on as many threads, the first part on this one, and writes their results in order.
void Run(std::size_t threads) {
  const std::size_t block = kBlockPerThread * threads;
  std::vector<char> input(block + 1);  // room for a line break after a last line without one
  std::vector<Part> parts(threads);
  bool finished = false;
  std::barrier start(static_cast<std::ptrdiff_t>(threads));
  std::barrier done(static_cast<std::ptrdiff_t>(threads));
  std::vector<std::jthread> workers;
  for (std::size_t i = 1; i < threads; ++i) {
    workers.emplace_back([&, i] {
      for (;;) {
        start.arrive_and_wait();
        if (finished) return;
        parts[i].Compute();
        done.arrive_and_wait();
      }
    });
  }
  const auto stop_workers = [&] {
    finished = true;
    if (threads > 1) start.arrive_and_wait();
  };
  try {
    std::size_t held = 0;
    bool at_end = false;
    for (;;) {
      while (!at_end && held < block) {
        const ssize_t got = ::read(STDIN_FILENO, input.data() + held, block - held);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::system_error(errno, std::generic_category(), "read");
        at_end = got == 0;
        held += static_cast<std::size_t>(got);
      }
      if (held == 0) break;
      if (at_end && input[held - 1] != '\n') input[held++] = '\n';
      std::size_t rows = held;
      while (rows > 0 && input[rows - 1] != '\n') --rows;
      if (rows == 0) throw std::runtime_error("a line longer than a block");
      Split(input.data(), input.data() + rows, parts);
      if (threads > 1) start.arrive_and_wait();
      parts[0].Compute();
      if (threads > 1) done.arrive_and_wait();
      for (const Part& part : parts) {
        if (part.failure) std::rethrow_exception(part.failure);
        WriteAll(part.results.data(), part.size);
      }
      std::memmove(input.data(), input.data() + rows, held - rows);
      held -= rows;
    }
  } catch (...) {
    stop_workers();
    throw;
  }
  stop_workers();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int threads = argc > 1 ? std::atoi(argv[1]) : 1;
    if (argc > 2 || threads < 1) throw std::invalid_argument("usage: floor [THREADS] < rows");
    Run(static_cast<std::size_t>(threads));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "floor: %s\n", error.what());
    return 1;
  }
}
