#include "calc/wide_multiply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "tests/support/sweep.h"

namespace batchcalc {
namespace {

struct ProductCase {
  std::uint64_t a;
  std::uint64_t b;
  Wide product;
};

// Carries out of each 32-bit column, and the largest factors of the number printing path.
TEST(MultiplyByHalves, FullProducts) {
  const ProductCase cases[] = {
      {0, 0, {0, 0}},
      {~0ULL, 1, {0, ~0ULL}},
      {~0ULL, ~0ULL, {0xFFFFFFFFFFFFFFFEULL, 1}},
      {1ULL << 32, 1ULL << 32, {1, 0}},
      {0xFFFFFFFFULL, 0xFFFFFFFFULL, {0, 0xFFFFFFFE00000001ULL}},
      {0xFFFFFFFFULL << 32, 0xFFFFFFFFULL, {0xFFFFFFFEULL, 0x0000000100000000ULL}},
      {1000000000000000000ULL,
       1000000000000000000ULL,
       {0xC097CE7BC90715ULL, 0xB34B9F1000000000ULL}},
      {(1ULL << 53) - 1, 1000000000000000000ULL, {0x1BC16D674EC7FULL, 0xF21F494C589C0000ULL}},
      {0x123456789ABCDEF0ULL,
       0xFEDCBA9876543210ULL,
       {0x121FA00AD77D7422ULL, 0x236D88FE5618CF00ULL}},
  };
  for (const auto& c : cases) {
    const Wide product = MultiplyByHalves(c.a, c.b);
    EXPECT_EQ(product.high, c.product.high) << c.a << " x " << c.b;
    EXPECT_EQ(product.low, c.product.low) << c.a << " x " << c.b;
  }
}

// Where the compiler has a 128-bit type, Multiply uses it: the two ways must agree.
TEST(Multiply, AgreesWithTheProductByHalves) {
  std::mt19937_64 random(128);
  for (int i = 0; i < testing::SweepRounds(10000, 100000); ++i) {
    const std::uint64_t a = random() >> (i % 64);
    const std::uint64_t b = random();
    ASSERT_EQ(Multiply(a, b), MultiplyByHalves(a, b)) << a << " x " << b;
  }
}

}  // namespace
}  // namespace batchcalc
