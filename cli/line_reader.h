#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace batchcalc::cli {

// Reads a stream line by line in large blocks. A line is handed out without its "\n"; the last
// line needs none. Memory stays proportional to the longest line.
class LineReader {
 public:
  explicit LineReader(std::FILE* stream);

  // Sets `line` to the next line, valid until the next call; false at the end of the stream.
  // Throws std::system_error when the stream cannot be read.
  bool Next(std::string_view& line);

 private:
  bool Refill();

  std::FILE* stream_;
  std::vector<char> block_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string long_line_;  // a line that spans blocks
  bool at_end_ = false;
};

}  // namespace batchcalc::cli
