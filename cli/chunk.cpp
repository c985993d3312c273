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

ChunkReader::ChunkReader(std::FILE* stream, std::size_t input, std::size_t size, Marks marks,
                         std::optional<char> csv_delimiter)
    : stream_(stream), input_(input), size_(size), marks_(marks) {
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
  const std::size_t carried = chunk.length;
  if (at_start_) {
    // The mark goes before any row is looked for: it is no part of the text.
    while (!at_end_ && chunk.length < kByteOrderMark.size()) ReadBlock(chunk);
    TakeMark(chunk);
    // Twice the bytes: a chunk holds as many lines as its UTF-8 twin's, and the threads hand
    // over as many chunks.
    if (encoding_ != TextEncoding::kBytes) size_ *= 2;
  }
  std::size_t whole = 0;
  if (records_) {
    whole = ReadWholeRecords(chunk);
  } else {
    chunk.quotes_known = false;
    ReadThroughLineBreak(chunk, carried);
    whole = EndOfLastLine(chunk.Text(), encoding_);
  }
  chunk.starts_input = at_start_;
  chunk.byte_order_mark = byte_order_mark_;
  at_start_ = false;
  if (chunk.length == 0) return false;

  if (!at_end_ && whole < chunk.length) {
    carried_.assign(chunk.Text().substr(whole));
    chunk.length = whole;
  }
  chunk.encoding = encoding_;
  chunk.input = input_;
  return true;
}

namespace {

// Appends the code units of `utf16` (whole ones only) to `projected`, one byte each: the unit
// below U+0080, 0x80 for any other.
void ProjectUnits(std::string_view utf16, TextEncoding encoding, std::string& projected) {
  const std::size_t low = encoding == TextEncoding::kUtf16Le ? 0 : 1;
  for (std::size_t at = 0; at + 1 < utf16.size(); at += 2) {
    const auto low_byte = static_cast<unsigned char>(utf16[at + low]);
    const auto high_byte = static_cast<unsigned char>(utf16[at + 1 - low]);
    projected += high_byte == 0 && low_byte < 0x80 ? static_cast<char>(low_byte) : '\x80';
  }
}

}  // namespace

std::size_t ChunkReader::ReadWholeRecords(Chunk& chunk) {
  // Each byte is scanned once, however many blocks a record takes.
  records_->Restart();
  projected_.clear();
  for (;;) {
    std::string_view text = chunk.Text();
    if (encoding_ != TextEncoding::kBytes) {
      ProjectUnits(text.substr(2 * projected_.size()), encoding_, projected_);
      text = projected_;
    }
    records_->Scan(text, at_end_);
    const std::size_t whole = records_->LastRecordEnd(text);
    if (whole != 0 || at_end_) {
      // The quotes of UTF-16 lines are found again in their UTF-8 twins.
      chunk.quotes_known = encoding_ == TextEncoding::kBytes;
      if (!chunk.quotes_known) return 2 * whole;
      records_->TakeQuoted(chunk.quoted);
      return whole;
    }
    ReadBlock(chunk);
  }
}

std::string FieldNote(const CalcError& error) {
  const auto* conversion = dynamic_cast<const ConversionError*>(&error);
  return WithFullStop(conversion != nullptr ? conversion->ShortMessage() : error.what());
}

std::string FieldHint(const CalcError& error, bool delimiter_given, bool csv) {
  const auto* conversion = dynamic_cast<const ConversionError*>(&error);
  if (conversion == nullptr) return {};
  const std::string_view field = conversion->Start();
  std::string hint;
  if (!delimiter_given && field.find('\t') != std::string_view::npos) {
    hint = "The fields seem to be separated by tabs: -d tab reads them.";
  }
  const std::size_t first = field.find_first_not_of(' ');
  if (!csv && first != std::string_view::npos && field[first] == kQuote) {
    hint += hint.empty() ? "" : " ";
    hint += "A field in double quotes is read with --csv.";
  }
  return hint;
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
  std::string Hint(const CalcError& error) const { return FieldHint(error, false, false); }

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
    if (row == BatchRun::Row::kError && verbose_) {
      NoteMade(written, [this](std::string& message) { run_.AppendLastError(message); });
    }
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
