#include "cli/input.h"

#include <cerrno>
#include <new>

#ifdef _WIN32
#include "win/wide_text.h"
#endif

namespace batchcalc::cli {

namespace {

constexpr char kStandardInput[] = "-";

std::FILE* Open(const std::string& name) {
#ifdef _WIN32
  // Names arrive as UTF-8; the C library's narrow functions would take them in the ANSI code page.
  return _wfopen(win::ToWide(name).c_str(), L"rb");
#else
  return std::fopen(name.c_str(), "rb");
#endif
}

}  // namespace

ReadError::ReadError(int error, const std::string& what)
    : std::system_error(error, std::generic_category(), what) {}

Input::Input(const std::string& name) {
  if (name == kStandardInput) {
    stream_ = stdin;
    return;
  }
  stream_ = Open(name);
  if (stream_ == nullptr) {
    // No memory for the stream's own buffers is no fault of the file.
    if (errno == ENOMEM) throw std::bad_alloc();
    throw ReadError(errno, "cannot open " + name);
  }
}

Input::~Input() {
  if (stream_ != stdin) std::fclose(stream_);
}

std::string Input::DisplayName(const std::string& name) {
  return name == kStandardInput ? "<stdin>" : name;
}

}  // namespace batchcalc::cli
