#include "cli/output.h"

#include <cerrno>

#include "cli/standard_stream.h"

namespace batchcalc::cli {

namespace {

constexpr std::size_t kBlockSize = 1 << 16;
// A text at least this long, such as a chunk's lines, is written from where it lies rather than
// copied into the block first.
constexpr std::size_t kLongText = 1 << 12;

}  // namespace

WriteError::WriteError() : WriteError(errno) {}

WriteError::WriteError(int error)
    : std::system_error(error, std::generic_category(), "write error") {}

void Output::Write(std::string_view text) {
  if (text.size() < kLongText && buffer_.size() + text.size() < kBlockSize) {
    buffer_ += text;
    return;
  }
  if (!WriteStandard(stdout, buffer_, text)) throw WriteError();
  buffer_.clear();
}

void Output::Flush() {
  WriteThrough(buffer_);
  buffer_.clear();
  if (std::fflush(stdout) != 0) throw WriteError();
}

void Output::WriteThrough(std::string_view text) {
  if (!text.empty() && !WriteStandard(stdout, text)) {
    throw WriteError();
  }
}

}  // namespace batchcalc::cli
