#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"

namespace batchcalc::cli {

// About how many bytes of input make one chunk.
inline constexpr std::size_t kChunkSize = 1 << 18;

// A run of whole lines of one input, computed apart from the others so that several chunks can
// be computed at once and written in order.
struct Chunk {
  // Something to say on standard error once the output before it is written.
  struct Note {
    std::size_t output_offset;
    std::size_t line;  // counted from 1 at the chunk's first line
    std::string message;
  };

  // Whole lines, each ended by "\n" but maybe the input's last.
  std::string_view Text() const { return {storage.data(), length}; }

  // Holds Text() in its first `length` bytes. It only grows: a reused chunk is read into without
  // clearing its bytes first, which would cost as much as the reading.
  std::string storage;
  std::size_t length = 0;
  std::size_t input = 0;  // which input the lines come from

  std::string output;          // one line per non-blank line, each ended by "\n"
  std::size_t lines = 0;       // how many lines were computed
  std::vector<Note> notes;     // why rows gave "error", when asked for
  bool stopped = false;        // a field could not be read: the last note says where
  std::exception_ptr failure;  // anything else that ended the computing, after `output`
};

// Cuts a stream into chunks of whole lines of about `size` bytes; a longer line makes a larger
// chunk. A leading UTF-8 byte order mark is dropped.
class ChunkReader {
 public:
  ChunkReader(std::FILE* stream, std::size_t input, std::size_t size);

  // Fills `chunk` with the next lines; false at the end of the stream.
  // Throws std::system_error when the stream cannot be read.
  bool Next(Chunk& chunk);

 private:
  void ReadBlock(Chunk& chunk);

  std::FILE* stream_;
  std::size_t input_;
  std::size_t size_;
  std::string carried_;  // the start of a line that the last block cut
  bool at_start_ = true;
  bool at_end_ = false;
};

// Computes every line of the chunk into its output and counts them, stopping at a field that cannot
// be read or at any other failure, which it keeps in the chunk. With `verbose`, every row that
// gives "error" leaves a note saying why.
void ComputeChunk(BatchRun& run, bool verbose, Chunk& chunk);

}  // namespace batchcalc::cli
