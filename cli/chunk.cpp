#include "cli/chunk.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "batch/full_stop.h"
#include "batch/line_walker.h"
#include "calc/errors.h"
#include "cli/chunk_rows.h"
#include "cli/input.h"

namespace batchcalc::cli {

ChunkReader::ChunkReader(std::FILE* stream, std::size_t input, std::size_t size, Marks marks)
    : stream_(stream), input_(input), size_(size), marks_(marks) {}

void ChunkReader::ReadBlock(Chunk& chunk) {
  const std::size_t wanted = chunk.begin + chunk.length + size_;
  if (chunk.storage.size() < wanted) chunk.storage.resize(wanted);
  errno = 0;
  const std::size_t got =
      std::fread(chunk.storage.data() + chunk.begin + chunk.length, 1, size_, stream_);
  chunk.length += got;
  if (std::ferror(stream_)) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category());
  }
  if (got == 0) at_end_ = true;
}

void ChunkReader::ReadThroughLineBreak(Chunk& chunk, std::size_t searched) {
  while (!at_end_) {
    if (encoding_ == TextEncoding::kBytes) {
      if (chunk.Text().find('\n', searched) != std::string_view::npos) return;
    } else {
      // From the code unit that the last read may have cut.
      const std::size_t unit = searched - searched % 2;
      if (EndOfLastLine(chunk.Text().substr(unit), encoding_) != std::string_view::npos) return;
    }
    searched = chunk.length;
    ReadBlock(chunk);
  }
}

void ChunkReader::TakeMark(Chunk& chunk) {
  std::string_view mark;
  if (chunk.Text().starts_with(kByteOrderMark)) {
    mark = kByteOrderMark;
    byte_order_mark_ = true;
  } else if (marks_ == Marks::kUtf8AndUtf16) {
    encoding_ = EncodingOfMark(chunk.Text());
    mark = MarkOf(encoding_);
  }
  chunk.begin += mark.size();
  chunk.length -= mark.size();
}

// The reading thread only finds the last line break of what it read; the lines are counted by the
// workers, so that the part of the run that cannot be shared stays small.
bool ChunkReader::Next(Chunk& chunk) {
  // The carried bytes go in front of the aligned place where the reading goes on.
  if (chunk.storage.size() < carried_.size() + kReadAlignment) {
    chunk.storage.resize(carried_.size() + kReadAlignment);
  }
  const auto address = reinterpret_cast<std::uintptr_t>(chunk.storage.data()) + carried_.size();
  chunk.begin = (kReadAlignment - address % kReadAlignment) % kReadAlignment;
  carried_.copy(chunk.storage.data() + chunk.begin, carried_.size());
  chunk.length = carried_.size();
  carried_.clear();
  ReadThroughLineBreak(chunk, chunk.length);
  if (at_start_) {
    TakeMark(chunk);
    // What was read may hold no line break of UTF-16.
    if (encoding_ != TextEncoding::kBytes) {
      // Twice the bytes: a chunk holds as many lines as its UTF-8 twin's, and the threads hand
      // over as many chunks.
      size_ *= 2;
      ReadThroughLineBreak(chunk, 0);
    }
  }
  chunk.starts_input = at_start_;
  chunk.byte_order_mark = byte_order_mark_;
  at_start_ = false;
  if (chunk.length == 0) return false;

  const std::size_t end = EndOfLastLine(chunk.Text(), encoding_);
  if (!at_end_ && end < chunk.length) {
    carried_.assign(chunk.Text().substr(end));
    chunk.length = end;
  }
  chunk.encoding = encoding_;
  chunk.input = input_;
  return true;
}

std::string FieldNote(const CalcError& error) {
  const auto* conversion = dynamic_cast<const ConversionError*>(&error);
  return WithFullStop(conversion != nullptr ? conversion->ShortMessage() : error.what());
}

namespace {

// The plain run's rows, each line's result written at a pointer into room made beforehand instead
// of being appended: the room is taken from the output's capacity, kept from the chunk's last use,
// and grows by doubling.
class PlainRows : public OneFormulaRows, public ChunkRows<PlainRows> {
 public:
  PlainRows(BatchRun& run, bool verbose, Chunk& chunk)
      : OneFormulaRows(run), ChunkRows(chunk), verbose_(verbose) {}

  std::size_t Written() const { return chunk_.output_length; }
  void DropFrom(std::size_t written) {
    chunk_.output_length = written;
    DropNotesAfter(written);
  }

  bool Start(std::string_view line) {
    CountLine();
    return OneFormulaRows::Start(line);
  }

  void WriteResults() {
    constexpr std::size_t kRoom = kLineRoom + kFileLineBreak.text.size();
    std::string& out = chunk_.output;
    std::size_t& written = chunk_.output_length;
    if (out.size() < written + kRoom) {
      out.resize(std::max({out.capacity(), 2 * out.size(), written + kRoom}));
    }
    char* at = out.data() + written;
    const BatchRun::Row row = run_.WriteResult(at);
    at = std::copy(kFileLineBreak.text.begin(), kFileLineBreak.text.end(), at);
    written = static_cast<std::size_t>(at - out.data());
    if (row == BatchRun::Row::kError && verbose_) Note(written, run_.LastError());
  }

 private:
  bool verbose_;
};

}  // namespace

void ComputeChunk(BatchRun& run, bool verbose, Chunk& chunk) {
  chunk.ClearResults();
  LineWalker lines(chunk.Text(), kFileLineBreak.ends);
  PlainRows(run, verbose, chunk).Run(lines);
}

}  // namespace batchcalc::cli
