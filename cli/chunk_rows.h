#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "batch/row_loop.h"
#include "calc/errors.h"
#include "cli/chunk.h"

namespace batchcalc::cli {

// What every kind of the tool's rows does with the chunk it computes, as a kind of RunRows: counts
// the chunk's lines, keeps notes on them, and stops at a field that cannot be read with a note
// that says why. `Kind` derives from this and says how its output is written (Written, DropFrom,
// Start, ReadFields, WriteResults, KeepsGoing, WriteUnreadable) and what the note of a field that
// cannot be read suggests (Hint, FieldHint with what its rows were read with).
template <class Kind>
class ChunkRows {
 public:
  explicit ChunkRows(Chunk& chunk) : chunk_(chunk) {}

  // Runs every row that `rows` gives; whatever ends the computing, such as memory that ran out,
  // is kept in the chunk.
  template <class Rows>
  void Run(Rows& rows) {
    try {
      RunRows(rows, static_cast<Kind&>(*this));
    } catch (...) {
      chunk_.failure = std::current_exception();
    }
  }

  void Stop(const CalcError& error, std::string_view /*row*/) {
    const Kind& kind = static_cast<const Kind&>(*this);
    Note(kind.Written(), FieldNote(error), kind.Hint(error));
    chunk_.stopped = true;
  }

 protected:
  // The next line of the chunk is being computed.
  void CountLine() { ++chunk_.lines; }

  // A note on the line being computed, to be shown once the output before `output_offset` is
  // written.
  void Note(std::size_t output_offset, std::string_view message, std::string_view hint = {}) {
    chunk_.notes.Add(output_offset, chunk_.lines, message, hint);
  }

  // As Note, with the message that `make_message` appends to the string it is given.
  template <class MakeMessage>
  void NoteMade(std::size_t output_offset, MakeMessage&& make_message) {
    chunk_.notes.AddMade(output_offset, chunk_.lines, std::forward<MakeMessage>(make_message));
  }

  // The notes of a row whose output was dropped from `written` on go with it.
  void DropNotesAfter(std::size_t written) { chunk_.notes.DropAfter(written); }

  Chunk& chunk_;
};

}  // namespace batchcalc::cli
