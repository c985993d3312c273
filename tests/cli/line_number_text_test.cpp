#include "cli/run/line_number_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace batchcalc::cli {
namespace {

// Counting on by one must carry into every digit, and any other step must start anew.
TEST(LineNumberText, EveryLineReadsAsItsNumberWhateverCameBefore) {
  constexpr std::size_t kLast = std::numeric_limits<std::size_t>::max();
  const std::vector<std::vector<std::size_t>> runs = {
      {1, 2, 3},
      {8, 9, 10, 11},
      {98, 99, 100, 101},
      {999999, 1000000, 1000001},
      {7, 3, 4},          // a later input counts from 1 again
      {5, 5, 6},          // the same line twice: a row with several notes
      {9, 12, 13},        // lines without notes between
      {1000, 999, 1000},  // back across a power of ten
      {0, 1},
      {kLast - 2, kLast - 1, kLast},
  };
  for (const std::vector<std::size_t>& run : runs) {
    LineNumberText text;
    for (const std::size_t line : run) EXPECT_EQ(text.Of(line), std::to_string(line));
  }
}

// Every line from 1 on, as a long run of notes on every row meets them.
TEST(LineNumberText, CountsOnThroughAMillionLines) {
  LineNumberText text;
  for (std::size_t line = 1; line <= 1000000; ++line) {
    ASSERT_EQ(text.Of(line), std::to_string(line));
  }
}

}  // namespace
}  // namespace batchcalc::cli
