#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace batchcalc::cli {

// What stands before a note's text on standard error: the name of its input, the number of its
// line and the marks between, as in "data.csv:12: ". The lines of a run's notes mostly follow each
// other, and counting the last head's number on by one is several times cheaper than writing the
// head anew: it changes the last digit, and the one before it every tenth line.
class NoteHead {
 public:
  // `input_names` name the inputs, in the order of Chunk::input.
  explicit NoteHead(std::vector<std::string> input_names);

  // The head of a note on `line` of input `input`; it stays valid until the next call.
  std::string_view Of(std::size_t input, std::size_t line) {
    if (!(input == input_ && line == line_ + 1 && CountOn())) Write(input, line);
    input_ = input;
    line_ = line;
    return text_;
  }

  // The bytes of the longest head of a note on input `input`.
  std::size_t Longest(std::size_t input) const;

 private:
  // Adds one to the number in place; false when that takes another digit.
  bool CountOn();
  void Write(std::size_t input, std::size_t line);

  std::vector<std::string> names_;
  std::string text_;             // the last head
  std::size_t digits_end_ = 0;   // where its number ends in it
  std::size_t digits_size_ = 0;  // how many digits the number has, 0 before the first head
  std::size_t input_ = 0;
  std::size_t line_ = 0;
};

}  // namespace batchcalc::cli
