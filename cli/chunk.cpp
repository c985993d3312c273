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

ChunkReader::ChunkReader(std::FILE* stream, std::size_t input, std::size_t size,
                         std::optional<char> csv_delimiter)
    : stream_(stream), input_(input), size_(size) {
  if (csv_delimiter) records_.emplace(*csv_delimiter);
}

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
  const std::size_t whole = ReadWholeRows(chunk);
  chunk.starts_input = at_start_;
  chunk.byte_order_mark = byte_order_mark_;
  at_start_ = false;
  if (chunk.length == 0) return false;

  if (!at_end_ && whole < chunk.length) {
    carried_.assign(chunk.Text().substr(whole));
    chunk.length = whole;
  }
  chunk.input = input_;
  return true;
}

std::size_t ChunkReader::ReadWholeRows(Chunk& chunk) {
  const std::size_t carried = chunk.length;
  // The byte order mark goes before any row is looked for: it is no part of the text.
  if (at_start_) {
    while (!at_end_ && chunk.length < kByteOrderMark.size()) ReadBlock(chunk);
    if (chunk.Text().starts_with(kByteOrderMark)) {
      chunk.begin += kByteOrderMark.size();
      chunk.length -= kByteOrderMark.size();
      byte_order_mark_ = true;
    }
  }
  if (!records_) {
    std::size_t searched = carried;
    // Read until the chunk holds at least one whole line, or the stream ends.
    while (!at_end_ && chunk.Text().find('\n', searched) == std::string_view::npos) {
      searched = chunk.length;
      ReadBlock(chunk);
    }
    return chunk.Text().rfind('\n') + 1;
  }
  // Each byte is scanned once, however many blocks a record takes.
  records_->Restart();
  for (;;) {
    records_->Scan(chunk.Text(), at_end_);
    const std::size_t whole = records_->LastRecordEnd(chunk.Text());
    if (whole != 0 || at_end_) return whole;
    ReadBlock(chunk);
  }
}

std::string FieldNote(const CalcError& error, bool delimiter_given, bool csv) {
  const auto* conversion = dynamic_cast<const ConversionError*>(&error);
  if (conversion == nullptr) return WithFullStop(error.what());
  std::string note = WithFullStop(conversion->ShortMessage());
  const std::string_view field = conversion->Start();
  if (!delimiter_given && field.find('\t') != std::string_view::npos) {
    note += " The fields seem to be separated by tabs: -d tab reads them.";
  }
  const std::size_t first = field.find_first_not_of(' ');
  if (!csv && first != std::string_view::npos && field[first] == kQuote) {
    note += " A field in double quotes is read with --csv.";
  }
  return note;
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

  // The plain run's fields are separated by commas, and no quote is read as one.
  std::string UnreadableNote(const CalcError& error) const {
    return FieldNote(error, false, false);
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
