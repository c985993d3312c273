/*
 * Hands out lines as views into one block that Refill overwrites, copying only a line that runs
 * past the block's end. The bytes from begin_ to end_ are those not yet handed out.
 */
#include "cli/line_reader.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace batchcalc::cli {

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

}  // namespace

LineReader::LineReader(std::FILE* stream) : stream_(stream), block_(kBlockSize) {}

bool LineReader::Refill() {
  if (at_end_) return false;
  errno = 0;
  begin_ = 0;
  end_ = std::fread(block_.data(), 1, block_.size(), stream_);
  if (std::ferror(stream_)) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category());
  }
  if (end_ == 0) at_end_ = true;
  return end_ != 0;
}

bool LineReader::Next(std::string_view& line) {
  long_line_.clear();
  bool spans_blocks = false;
  for (;;) {
    if (begin_ == end_ && !Refill()) {
      // A last line without "\n" was gathered here and is returned once; the next call starts with
      // it cleared and gives false.
      line = long_line_;
      return spans_blocks;
    }
    const char* first = block_.data() + begin_;
    const auto* newline = static_cast<const char*>(std::memchr(first, '\n', end_ - begin_));
    if (newline != nullptr) {
      const auto length = static_cast<std::size_t>(newline - first);
      begin_ += length + 1;
      if (!spans_blocks) {
        line = std::string_view(first, length);
      } else {
        long_line_.append(first, length);
        line = long_line_;
      }
      return true;
    }
    // With "ab" ending one block and "c\n" starting the next, this keeps "ab" before Refill
    // overwrites it.
    long_line_.append(first, end_ - begin_);
    spans_blocks = true;
    begin_ = end_;
  }
}

}  // namespace batchcalc::cli
