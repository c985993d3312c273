#include "cli/output.h"

#include <cerrno>
#include <cstdio>
#include <new>

#include "cli/message.h"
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

void Output::Write(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  if (size >= kLongText || buffer_.size() + size >= kBlockSize) {
    for (const std::string_view piece : pieces) Write(piece);
    return;
  }
  for (const std::string_view piece : pieces) buffer_.append(piece);
}

void Output::KeepRoom() { buffer_.reserve(kBlockSize); }

void Output::Flush() {
  WriteThrough(buffer_);
  buffer_.clear();
  if (std::fflush(stdout) != 0) throw WriteError();
}

void NoteWriter::Write(std::initializer_list<std::string_view> pieces) {
  switch (places_) {
    case StandardPlaces::kOne:
      // Memory may run out: a note goes whole or not at all.
      output_.KeepRoom();
      output_.Write(pieces);
      output_.Write("\n");
      return;
    case StandardPlaces::kApart: {
      const std::size_t kept = held_.size();
      try {
        for (const std::string_view piece : pieces) held_ += piece;
        held_ += '\n';
      } catch (const std::bad_alloc&) {
        // No room to keep the note: the whole notes before it go, then it, as they come.
        held_.resize(kept);
        WriteHeld();
        Message(pieces);
      }
      return;
    }
    case StandardPlaces::kUnknown:
      output_.Flush();
      Message(pieces);
      return;
  }
}

void NoteWriter::Flush() {
  if (places_ == StandardPlaces::kOne) output_.Flush();
  WriteHeld();
}

void NoteWriter::WriteHeld() {
  if (held_.empty()) return;
  WriteStandard(stderr, held_);
  std::fflush(stderr);
  held_.clear();
}

void Output::WriteThrough(std::string_view text) {
  if (!text.empty() && !WriteStandard(stdout, text)) {
    throw WriteError();
  }
}

}  // namespace batchcalc::cli
