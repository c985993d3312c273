#pragma once

namespace batchcalc::testing {

// The number of rounds of a long random sweep: `full` when the long tests are built
// (BATCHCALC_LONG_TESTS), `everyday` on every other test run.
constexpr int SweepRounds(int everyday, int full) {
#ifdef BATCHCALC_LONG_TESTS
  static_cast<void>(everyday);
  return full;
#else
  static_cast<void>(full);
  return everyday;
#endif
}

}  // namespace batchcalc::testing
