#pragma once

#include <cstdint>
#include <cstring>

namespace batchcalc {

// The bit pattern of a Double and back. A copy of the bytes, which every target's library has
// (std::bit_cast does not exist everywhere yet) and every compiler turns into a register move.
inline std::uint64_t DoubleBits(double value) {
  static_assert(sizeof(double) == sizeof(std::uint64_t));
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double DoubleFromBits(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace batchcalc
