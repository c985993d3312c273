#pragma once

#include <cstdint>

namespace batchcalc {

// An unsigned 128-bit number as two 64-bit halves.
struct Wide {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend bool operator==(const Wide&, const Wide&) = default;
};

// The full product of two 64-bit numbers from four 32-bit products: what every target can do.
constexpr Wide MultiplyByHalves(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kMask = 0xFFFFFFFFULL;
  const std::uint64_t a_low = a & kMask;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & kMask;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  // The middle column: none of its three terms, nor their sum, exceeds 64 bits.
  const std::uint64_t middle = (low_low >> 32) + (high_low & kMask) + (low_high & kMask);
  return {a_high * b_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
          (middle << 32) | (low_low & kMask)};
}

// The full product of two 64-bit numbers, with the compiler's 128-bit type where it has one.
inline Wide Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using Native = unsigned __int128;
  const Native product = static_cast<Native>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return MultiplyByHalves(a, b);
#endif
}

}  // namespace batchcalc
