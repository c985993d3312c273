#pragma once

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/csv.h"
#include "calc/cache_span.h"
#include "calc/errors.h"
#include "cli/chunk_notes.h"
#include "cli/text_encoding.h"

namespace batchcalc::cli {

// About how many bytes of input make one chunk.
inline constexpr std::size_t kChunkSize = 1 << 16;
// With --csv: the reading thread, which also finds where the records end, is what holds back
// every core, and fewer chunks spare it hand-overs; twice this size made one core slower
// (bench/README.md gives the figures).
inline constexpr std::size_t kCsvChunkSize = 1 << 17;

// Where every read lands a multiple of: the system copies into an unaligned buffer several times
// slower, which on the reading thread would hold back every core.
inline constexpr std::size_t kReadAlignment = 64;

// A run of whole lines of one input, computed apart from the others so that several chunks can
// be computed at once and written in order. Computing writes its output's length on every row, so
// a chunk shares no cache line with what another thread writes, such as that thread's own run.
struct alignas(kCacheSpan) Chunk {
  // Empties what computing writes, for a chunk read anew. The output's bytes stay as room for the
  // next lines, which overwrite them.
  void ClearResults() {
    output_length = 0;
    notes.clear();
    lines = 0;
    stopped = false;
    field_failed = false;
    failure = nullptr;
  }

  // Whole lines, each ended by "\n" but maybe the input's last.
  std::string_view Text() const { return {storage.data() + begin, length}; }

  // The lines computed, each ended by "\n": one line per non-blank line.
  std::string_view Output() const { return {output.data(), output_length}; }

  // The lines, written by ChunkReader. `storage` holds Text() in `length` bytes from `begin`,
  // placed so that the bytes read after the start of a line carried from the last chunk land
  // aligned. It only grows: a reused chunk is read into without clearing its bytes first, which
  // would cost as much as the reading.
  std::string storage;
  std::size_t begin = 0;
  std::size_t length = 0;
  std::size_t input = 0;                         // which input the lines come from
  bool starts_input = false;                     // the lines begin with the input's first line
  bool byte_order_mark = false;                  // the input began with a UTF-8 byte order mark
  TextEncoding encoding = TextEncoding::kBytes;  // of the lines, as the input's mark says
  // Of the run's first lines read, written by the run.
  TextEncoding first_encoding = TextEncoding::kBytes;
  // With --csv, the quoted fields of the lines, when the reader found them in Text() as it stands
  // (`quotes_known`), so that computing only looks for the LFs between them.
  std::vector<QuotedField> quoted;
  bool quotes_known = false;

  // The results, written by the computer (ChunkComputer) and read by the writer.
  std::string output;  // Output() in its first `output_length` bytes, then room
  std::size_t output_length = 0;
  std::size_t lines = 0;       // how many lines were computed
  ChunkNotes notes;            // why rows gave "error", when asked for
  bool stopped = false;        // a field could not be read: the last note says where
  bool field_failed = false;   // a field could not be read, and its row gave "error" instead
  std::exception_ptr failure;  // anything else that ended the computing, after `output`
  // Room that the lines or the output are converted into, then swapped with; it only grows.
  std::string converted;
};

// Which byte order marks a ChunkReader looks for.
enum class Marks {
  kUtf8,          // the bytes are the text: only a UTF-8 mark is no part of it
  kUtf8AndUtf16,  // UTF-16 too, whose lines end with a LF of two bytes
};

// Cuts a stream into chunks of whole lines of about `size` bytes; a longer line makes a larger
// chunk. A leading byte order mark is dropped; with a UTF-16 one the chunks hold UTF-16 lines,
// cut after a LF code unit, which the computing threads decode. With `csv_delimiter` the chunks
// are of whole CSV records instead, whose quoted fields may hold line breaks.
class ChunkReader {
 public:
  ChunkReader(std::FILE* stream, std::size_t input, std::size_t size, Marks marks = Marks::kUtf8,
              std::optional<char> csv_delimiter = std::nullopt);

  // Fills `chunk` with the next lines; false at the end of the stream.
  // Throws std::system_error when the stream cannot be read.
  bool Next(Chunk& chunk);

 private:
  void ReadBlock(Chunk& chunk);
  // Reads until the chunk holds a line break after `searched`, or the stream ends.
  void ReadThroughLineBreak(Chunk& chunk, std::size_t searched);
  // Drops the byte order mark that begins the input, if any, and notes what it says.
  void TakeMark(Chunk& chunk);
  // Reads until the chunk holds a whole CSV record, or the stream ends; where the last one ends.
  std::size_t ReadWholeRecords(Chunk& chunk);

  std::FILE* stream_;
  std::size_t input_;
  std::size_t size_;
  Marks marks_;
  TextEncoding encoding_ = TextEncoding::kBytes;
  std::optional<RecordCutter> records_;
  // With --csv, the UTF-16 text read so far, one byte a code unit, for the cutter: the code unit
  // itself below U+0080, 0x80 for any other, which is neither quote, delimiter nor blank.
  std::string projected_;
  std::string carried_;  // the start of a line that the last block cut
  bool at_start_ = true;
  bool byte_order_mark_ = false;
  bool at_end_ = false;
};

// Computes every line of the chunk into its output and counts them, stopping at a field that cannot
// be read or at any other failure, which it keeps in the chunk. With `verbose`, every row that
// gives "error" leaves a note saying why.
void ComputeChunk(BatchRun& run, bool verbose, Chunk& chunk);

// The note for a field that cannot be read, a long field cut short.
std::string FieldNote(const CalcError& error);

// What a field that is not a number suggests, empty when nothing: -d tab for a field with a tab
// when no delimiter was given, --csv for a field in double quotes read without it.
std::string FieldHint(const CalcError& error, bool delimiter_given, bool csv);

// How the lines of chunks are computed. Every computing thread has a copy of its own, written on
// every row, and so on cache lines of its own.
class alignas(kCacheSpan) ChunkComputer {
 public:
  virtual ~ChunkComputer() = default;

  virtual std::unique_ptr<ChunkComputer> Copy() const = 0;

  // Computes as ComputeChunk does; throws only what ends the run, such as std::bad_alloc.
  virtual void Compute(Chunk& chunk) = 0;

  // What the output starts with, written before the lines of the first chunk written.
  virtual std::string Preamble(const Chunk& /*first*/) const { return {}; }
};

// One formula, rows of comma-separated numbers, one line per row: the tool's plain form.
class LineComputer : public ChunkComputer {
 public:
  LineComputer(std::string_view formula, bool verbose) : run_(formula), verbose_(verbose) {}

  std::unique_ptr<ChunkComputer> Copy() const override {
    return std::make_unique<LineComputer>(*this);
  }
  void Compute(Chunk& chunk) override { ComputeChunk(run_, verbose_, chunk); }

 private:
  BatchRun run_;
  bool verbose_;
};

}  // namespace batchcalc::cli
