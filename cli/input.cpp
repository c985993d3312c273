#include "cli/input.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace batchcalc::cli {

namespace {

constexpr char kStandardInput[] = "-";

std::FILE* Open(const std::string& name) {
#ifdef _WIN32
  // Names arrive as UTF-8; the C library's narrow functions would take them in the ANSI code page.
  const int size = MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, wide.data(), size);
  return _wfopen(wide.c_str(), L"rb");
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
  if (stream_ == nullptr) throw ReadError(errno, "cannot open " + name);
}

Input::~Input() {
  if (stream_ != stdin) std::fclose(stream_);
}

std::string Input::DisplayName(const std::string& name) {
  return name == kStandardInput ? "<stdin>" : name;
}

}  // namespace batchcalc::cli
