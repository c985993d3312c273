#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chunk.h"
#include "cli/output.h"
#include "cli/run/chunk_pipeline.h"
#include "cli/run/note_head.h"

namespace batchcalc::cli {

// Writes the computed chunks of a run in their order, each chunk's notes on standard error after
// the lines before them, and decides where: in order through the buffered output, or, when
// standard output is a regular file, at their places in it, written by the pipeline's threads from
// the second chunk on. It learns how the run ends from the chunks it writes: nothing after a chunk
// that ended the run is written.
class ChunkWriter {
 public:
  // `input_names` name the inputs in messages, in the order of Chunk::input. `placed_file` is
  // standard output where chunks can be written at their places in it, else null; it outlives the
  // pipeline, whose threads write it.
  ChunkWriter(std::vector<std::string> input_names, Output& output, const PlacedOutput* placed_file,
              ChunkPipeline& pipeline);

  // Whether a chunk must be written in order, after the chunks before it: it has something to say
  // on standard error, or it ended the run.
  static bool WrittenInOrder(const Chunk& chunk) {
    return !chunk.notes.empty() || chunk.stopped || chunk.failure;
  }

  // Writes the oldest computed chunk, or checks how it was written at its place, and gives it back
  // to the pipeline. Throws WriteError when standard output cannot be written.
  void Write(ComputedChunk computed);

  // After the last chunk: hands everything written to the system.
  void Finish();

  // A chunk ended the run: nothing after it is written.
  bool Ended() const { return stopped_ || failure_; }
  // A field that could not be read stopped the run, or with -k gave its row "error".
  bool FieldFailed() const { return stopped_ || field_failed_; }
  // What else ended the run, null when nothing did.
  std::exception_ptr Failure() const { return failure_; }

 private:
  void WriteLines(const Chunk& chunk, const PlacedWrite& placed);
  void WriteInOrder(const Chunk& chunk);
  // Each note after the lines before it, piece by piece, where it goes elsewhere than the lines.
  void WriteNotesApart(const Chunk& chunk);
  // The chunk's lines with its notes among them, each as standard error shows it, laid out in
  // `laid_`: one text to write rather than pieces for every note.
  std::string_view LayOut(const Chunk& chunk);
  // Once the first chunk and the preamble are written in order, the chunks after it go to their
  // places, where there is such a file.
  void StartPlacing();
  // The chunks from here on are written in order, after those written at their places.
  void WriteInOrderAgain();

  Output& output_;
  NoteWriter notes_;
  std::string laid_;  // room for LayOut; it only grows
  NoteHead heads_;    // what stands before each note, as the last one written
  ChunkPipeline& pipeline_;
  const PlacedOutput* const placed_file_;  // null: written in order alone
  bool placing_started_ = false;           // chunks are written at their places from the second on
  bool placing_ = false;                   // and still are
  bool started_ = false;                   // the output's preamble is written
  std::size_t written_input_ = 0;          // the input of the last chunk written
  std::size_t lines_written_ = 0;          // of that input, by the chunks written
  bool stopped_ = false;                   // a field could not be read: nothing after it is written
  bool field_failed_ = false;              // a field could not be read, and its row gave "error"
  std::exception_ptr failure_;  // anything else that ended the run: nothing after it is written
};

}  // namespace batchcalc::cli
