#include "cli/run/note_head.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace batchcalc::cli {
namespace {

std::string Expected(const std::string& name, std::size_t line) {
  return name + ":" + std::to_string(line) + ": ";
}

// Counting on by one must carry into every digit, and any other step, or another input, must
// start anew.
TEST(NoteHead, EveryHeadNamesItsInputAndLineWhateverCameBefore) {
  const std::vector<std::string> names = {"data.csv", "-", "数据.csv"};
  constexpr std::size_t kLast = std::numeric_limits<std::size_t>::max();
  // Each run is a list of (input, line), from a head of its own.
  const std::vector<std::vector<std::pair<std::size_t, std::size_t>>> runs = {
      {{0, 1}, {0, 2}, {0, 3}},
      {{0, 8}, {0, 9}, {0, 10}, {0, 11}},
      {{0, 98}, {0, 99}, {0, 100}, {0, 101}},
      {{0, 999999}, {0, 1000000}, {0, 1000001}},
      {{0, 7}, {1, 8}, {1, 9}},    // the next input goes on from where the last one stopped
      {{0, 7}, {0, 3}, {0, 4}},    // back, as another input's first lines
      {{1, 5}, {1, 5}, {1, 6}},    // the same line twice: a row with several notes
      {{2, 9}, {2, 12}, {2, 13}},  // lines without notes between
      {{0, 1000}, {0, 999}, {0, 1000}},
      {{0, kLast - 2}, {0, kLast - 1}, {0, kLast}},
  };
  for (const auto& run : runs) {
    NoteHead heads(names);
    for (const auto& [input, line] : run) {
      EXPECT_EQ(heads.Of(input, line), Expected(names[input], line));
      EXPECT_LE(heads.Of(input, line).size(), heads.Longest(input));
    }
  }
}

// Every line from 1 on, as a run with a note on every row meets them.
TEST(NoteHead, CountsOnThroughAMillionLines) {
  NoteHead heads({"in"});
  for (std::size_t line = 1; line <= 1000000; ++line) {
    ASSERT_EQ(heads.Of(0, line), Expected("in", line));
  }
}

}  // namespace
}  // namespace batchcalc::cli
