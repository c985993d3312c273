#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>
#include <system_error>

namespace batchcalc::cli {

// Standard output could not be written: the run stops, since every later line would be lost too.
class WriteError : public std::system_error {
 public:
  WriteError();
  explicit WriteError(int error);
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

// Standard output when it is a regular file written from where it stands, not appended to: any
// thread may write a run of lines at the place where it belongs, so that writing is shared out
// like the computing.
class PlacedOutput {
 public:
  // Null where standard output is no such file or the platform has no writes at a place.
  static std::unique_ptr<const PlacedOutput> OfStandardOutput();

  virtual ~PlacedOutput() = default;

  // Where the next byte in order would be written.
  virtual std::uint64_t Offset() const = 0;

  // Writes all of `texts`, one after the other, from `offset` on; the system's error number if that
  // failed, 0 if not, with how many bytes were written in `written` either way.
  virtual int WriteAt(std::span<const std::string_view> texts, std::uint64_t offset,
                      std::size_t& written) const = 0;

  // Ends the file at `end`, dropping any bytes written after it, and writes on from there in order.
  virtual void EndAt(std::uint64_t end) const = 0;

  // Writes on in order from `offset`, after every byte written at a place.
  virtual void GoOnFrom(std::uint64_t offset) const = 0;
};

}  // namespace batchcalc::cli
