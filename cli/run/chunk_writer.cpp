#include "cli/run/chunk_writer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace batchcalc::cli {

namespace {

// Copies `text` to `at` and says where the copy ends. A note's pieces are a few bytes to a few
// dozen: up to 64 bytes they go in two moves of a fixed size, overlapping where the size falls
// between, which the compiler makes a few instructions instead of a call for each piece.
char* CopyPiece(std::string_view text, char* at) {
  const char* const from = text.data();
  const std::size_t size = text.size();
  const auto two_moves = [&](auto width) {
    std::memcpy(at, from, width);
    std::memcpy(at + size - width, from + size - width, width);
  };
  if (size > 64 || size < 4) {
    return std::copy(text.begin(), text.end(), at);
  } else if (size > 32) {
    two_moves(std::integral_constant<std::size_t, 32>());
  } else if (size > 16) {
    two_moves(std::integral_constant<std::size_t, 16>());
  } else if (size > 8) {
    two_moves(std::integral_constant<std::size_t, 8>());
  } else {
    two_moves(std::integral_constant<std::size_t, 4>());
  }
  return at + size;
}

}  // namespace

ChunkWriter::ChunkWriter(std::vector<std::string> input_names, Output& output,
                         const PlacedOutput* placed_file, ChunkPipeline& pipeline)
    : output_(output),
      notes_(output, WhereStandardStreamsGo()),
      heads_(std::move(input_names)),
      pipeline_(pipeline),
      placed_file_(placed_file) {}

void ChunkWriter::Write(ComputedChunk computed) {
  const Chunk& chunk = *computed.chunk;
  try {
    WriteLines(chunk, computed.placed);
  } catch (const std::bad_alloc&) {
    // The rest of the chunk is lost, so nothing after it may be written: lines would be missing.
    failure_ = std::current_exception();
    return;
  }
  stopped_ = chunk.stopped;
  field_failed_ = field_failed_ || chunk.field_failed;
  failure_ = chunk.failure;
  pipeline_.Recycle(std::move(computed.chunk));
  if (!Ended()) StartPlacing();
}

void ChunkWriter::Finish() {
  WriteInOrderAgain();
  output_.Flush();
}

void ChunkWriter::WriteLines(const Chunk& chunk, const PlacedWrite& placed) {
  if (chunk.input != written_input_) {
    written_input_ = chunk.input;
    lines_written_ = 0;
  }
  if (placed.written) {
    if (placed.error != 0) {
      // What later chunks wrote after the failure goes: the file holds the lines before it.
      pipeline_.StopPlacing();
      placed_file_->EndAt(placed.end);
      placing_ = false;
      throw WriteError(placed.error);
    }
  } else {
    WriteInOrderAgain();
    WriteInOrder(chunk);
  }
  lines_written_ += chunk.lines;
}

void ChunkWriter::WriteInOrder(const Chunk& chunk) {
  if (!started_) {
    output_.Write(pipeline_.Planned().Preamble(chunk));
    started_ = true;
  }
  try {
    if (!chunk.notes.empty() && notes_.AmongLines()) {
      output_.Write(LayOut(chunk));
    } else {
      WriteNotesApart(chunk);
    }
    if (!chunk.notes.empty()) notes_.Flush();
  } catch (...) {
    // The lines could not be written; the notes before the failure still are.
    notes_.WriteHeld();
    throw;
  }
}

void ChunkWriter::WriteNotesApart(const Chunk& chunk) {
  std::size_t written = 0;
  for (const ChunkNotes::Note note : chunk.notes) {
    output_.Write(chunk.Output().substr(written, note.output_offset - written));
    notes_.Write({heads_.Of(chunk.input, lines_written_ + note.line), note.text});
    written = note.output_offset;
  }
  output_.Write(chunk.Output().substr(written));
}

std::string_view ChunkWriter::LayOut(const Chunk& chunk) {
  const std::string_view lines = chunk.Output();
  // Room for the longest heads, each note ended by "\n", so that nothing is measured twice.
  const std::size_t size = lines.size() + chunk.notes.TextSize() +
                           chunk.notes.size() * (heads_.Longest(chunk.input) + 1);
  // Grown only, never cut: growing fills the new bytes, which are written over anyway.
  if (laid_.size() < size) laid_.resize(size);
  char* const start = laid_.data();
  char* at = start;
  const auto copy = [&at](std::string_view text) { at = CopyPiece(text, at); };
  std::size_t written = 0;
  for (const ChunkNotes::Note note : chunk.notes) {
    copy(lines.substr(written, note.output_offset - written));
    written = note.output_offset;
    copy(heads_.Of(chunk.input, lines_written_ + note.line));
    copy(note.text);
    *at++ = '\n';
  }
  copy(lines.substr(written));
  return {start, static_cast<std::size_t>(at - start)};
}

void ChunkWriter::StartPlacing() {
  if (!placed_file_ || placing_started_) return;
  output_.Flush();
  pipeline_.PlaceFrom(*placed_file_, placed_file_->Offset());
  placing_started_ = true;
  placing_ = true;
}

void ChunkWriter::WriteInOrderAgain() {
  if (!placing_) return;
  placed_file_->GoOnFrom(pipeline_.StopPlacing());
  placing_ = false;
}

}  // namespace batchcalc::cli
