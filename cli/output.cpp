#include "cli/output.h"

#include <cerrno>

#include "cli/standard_stream.h"

namespace batchcalc::cli {

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

}  // namespace

WriteError::WriteError() : WriteError(errno) {}

WriteError::WriteError(int error)
    : std::system_error(error, std::generic_category(), "write error") {}

void Output::Write(std::string_view text) {
  if (buffer_.size() + text.size() < kBlockSize) {
    buffer_ += text;
    return;
  }
  WriteThrough(buffer_);
  buffer_.clear();
  WriteThrough(text);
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
