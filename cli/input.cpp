/*
 * Ties an open stream to the lifetime of its Input and turns a failed open into an exception
 * carrying errno.
 */
#include "cli/input.h"

#include <cerrno>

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
  if (stream_ == nullptr) throw ReadError(errno, "cannot open " + name);
}

Input::~Input() {
  // A constructor that throws runs no destructor, so stream_ is not null here.
  if (stream_ != stdin) std::fclose(stream_);
}

std::string Input::DisplayName(const std::string& name) {
  return name == kStandardInput ? "<stdin>" : name;
}

}  // namespace batchcalc::cli
