#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace batchcalc::cli {

// A text input may start with a UTF-8 byte order mark, which is no part of its text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An input could not be opened or read.
class ReadError : public std::system_error {
 public:
  ReadError(int error, const std::string& what);
};

// Opens a file for reading in binary mode, its name in UTF-8 on every platform; null on failure,
// with errno set, EISDIR for a folder where the platform opens none. One definition for each
// platform.
std::FILE* OpenForReading(const std::string& name);

// A file named on the command line, or standard input for "-"; closed with the object.
class Input {
 public:
  // Throws ReadError when the file cannot be opened.
  explicit Input(const std::string& name);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  std::FILE* Stream() const { return stream_; }

  // The name for messages: the file's name as given, "<stdin>" for standard input.
  static std::string DisplayName(const std::string& name);

 private:
  std::FILE* stream_ = nullptr;
};

}  // namespace batchcalc::cli
