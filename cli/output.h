#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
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
  // Writes the pieces one after the other, as Write of each would.
  void Write(std::initializer_list<std::string_view> pieces);
  // Makes the block's room, so that no Write after it allocates.
  void KeepRoom();
  // Hands everything written so far to the system, so that a message on standard error comes
  // after the lines before it.
  void Flush();

 private:
  void WriteThrough(std::string_view text);

  std::string buffer_;
};

// Where standard output and standard error lead. Where both lead to one place (a terminal, a pipe,
// a file), the order of their writes shows; apart, only the order within each.
enum class StandardPlaces { kOne, kApart, kUnknown };
StandardPlaces WhereStandardStreamsGo();

// Writes the notes of standard error among the lines of standard output so that each stands after
// the lines before it, without two system calls a note where that can be seen to: notes to the
// same place as the lines go with them, notes elsewhere are handed over together.
class NoteWriter {
 public:
  NoteWriter(Output& output, StandardPlaces places) : output_(output), places_(places) {}

  // Whether the notes go into `output` with the lines: a run of lines and the notes among them
  // can then be written as one text, each note ended by "\n".
  bool AmongLines() const { return places_ == StandardPlaces::kOne; }

  // One line on standard error, given piece by piece, after everything written to `output`.
  void Write(std::initializer_list<std::string_view> pieces);

  // Hands the notes written so far to the system, with the lines where they go with them.
  void Flush();

  // Hands the notes kept apart from the lines to the system, for when the lines failed.
  void WriteHeld();

 private:
  Output& output_;
  StandardPlaces places_;
  std::string held_;  // notes not handed over yet, kept apart from the lines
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
