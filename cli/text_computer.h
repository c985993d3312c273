#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/chunk.h"

namespace batchcalc::cli {

// The rows of a chunk read as the text its input holds, then computed by another computer: UTF-16
// lines are computed as their UTF-8 twins, with the same results, messages and line numbers.
// The output is UTF-8, but with -a it is in the encoding of the run's first input (its mark
// first), so that the lines come back as they were read.
//
// A line whose text cannot be read is computed by no one: the lines before it are, then the run
// stops there, as at a field that cannot be read, with a note that says why: UTF-16 that is not
// (a lone surrogate, half a code unit at the end), NUL bytes that show the input is no text of
// one byte per character (FindRefusedNul), or, in a UTF-16 output, a line that is not UTF-8.
class TextComputer : public ChunkComputer {
 public:
  // With `csv_delimiter` the rows are CSV records, which a refused line cuts before its record.
  TextComputer(std::unique_ptr<ChunkComputer> rows, bool append,
               std::optional<char> csv_delimiter = std::nullopt);

  std::unique_ptr<ChunkComputer> Copy() const override;
  void Compute(Chunk& chunk) override;
  std::string Preamble(const Chunk& first) const override;

 private:
  TextEncoding OutputEncoding(const Chunk& chunk) const;
  // Writes the chunk's output in `encoding`, its notes where they were.
  static void EncodeOutput(TextEncoding encoding, Chunk& chunk);

  // How many bytes of the text are the rows before the one that holds text[at].
  std::size_t RowsBefore(std::string_view text, std::size_t at) const;

  std::unique_ptr<ChunkComputer> rows_;
  bool append_;
  std::optional<char> csv_delimiter_;
};

}  // namespace batchcalc::cli
