#include "cli/input.h"

#include <cerrno>
#include <new>

namespace batchcalc::cli {

namespace {

constexpr char kStandardInput[] = "-";

}  // namespace

ReadError::ReadError(int error, const std::string& what)
    : std::system_error(error, std::generic_category(), what) {}

Input::Input(const std::string& name) {
  if (name == kStandardInput) {
    stream_ = stdin;
    return;
  }
  stream_ = OpenForReading(name);
  if (stream_ == nullptr) {
    // No memory for the stream's own buffers is no fault of the file.
    if (errno == ENOMEM) throw std::bad_alloc();
    // A folder opens where POSIX opens it and then cannot be read; said alike where it does not.
    if (errno == EISDIR) throw ReadError(errno, "cannot read " + name);
    throw ReadError(errno, "cannot open " + name);
  }
}

Input::~Input() {
  // A constructor that throws runs no destructor, so stream_ is not null here.
  if (stream_ != stdin) std::fclose(stream_);
}

std::string Input::DisplayName(const std::string& name) {
  return name == kStandardInput ? "<stdin>" : name;
}

}  // namespace batchcalc::cli
