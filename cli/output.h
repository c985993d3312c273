#pragma once

#include <cstdio>
#include <string_view>
#include <system_error>

namespace batchcalc::cli {

// Standard output could not be written: the run stops, since every later line would be lost too.
class WriteError : public std::system_error {
 public:
  WriteError();
};

// Standard output, written in large blocks. Every failed write throws WriteError.
class Output {
 public:
  void Write(std::string_view text);
  // Hands everything written so far to the system, so that a message on standard error comes
  // after the lines before it.
  void Flush();

 private:
  void WriteThrough(std::string_view text);

  std::string buffer_;
};

}  // namespace batchcalc::cli
