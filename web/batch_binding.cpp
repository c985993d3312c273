// The batch run as the page's worker calls it: plain C functions over UTF-8 buffers in the
// module's memory, so a run costs one copy of the text each way and no conversion per row. The
// worker gives a run its rows a piece at a time, as they come from the page, and sends each
// piece's output back at once, so the page never holds the whole text in one piece.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/box_batch.h"
#include "batch/full_stop.h"

namespace {

// The run under way, one at a time, and what its last step left for the worker to read: the
// output box's text of the last piece and, when a field ended the run, the error box's text and
// where the row of that field stands in the piece.
struct PageRun {
  std::optional<batchcalc::BatchRun> run;
  std::string box_text;
  std::string error_text;
  std::size_t row_offset = 0;
  std::size_t row_length = 0;
};

PageRun& Current() {
  static PageRun current;
  return current;
}

// How a step of a run ended, as the functions below return it: every row computed, a field of a
// row that stopped the run, or something else that did (memory that ran out).
enum RunEnd : int { kEveryRow = 0, kStoppedAtRow = 1, kStoppedOutsideRows = 2 };

// Runs `step`. A field that could not be read or memory that ran out ends the run, which then
// holds the error box's text and takes no further piece.
template <typename Step>
RunEnd Guarded(Step&& step) {
  PageRun& current = Current();
  current.box_text.clear();
  current.error_text.clear();
  try {
    step(current);
    return kEveryRow;
  } catch (const std::bad_alloc&) {
    current.error_text = batchcalc::WithFullStop(batchcalc::kOutOfMemoryMessage);
    current.run.reset();
    return kStoppedOutsideRows;
  } catch (const batchcalc::UnreadableRow& stop) {
    current.error_text = batchcalc::WithFullStop(stop.box_message);
    current.row_offset = stop.line_offset;
    current.row_length = stop.line_length;
    current.run.reset();
    return kStoppedAtRow;
  } catch (const std::exception& error) {
    current.error_text = batchcalc::WithFullStop(error.what());
    current.run.reset();
    return kStoppedOutsideRows;
  }
}

}  // namespace

extern "C" {

// The RunEnd codes the worker tells apart in the functions' answers.
EMSCRIPTEN_KEEPALIVE int batchcalc_end_every_row() { return kEveryRow; }
EMSCRIPTEN_KEEPALIVE int batchcalc_end_stopped_at_row() { return kStoppedAtRow; }

// Starts a run of the formula, ending the one before. Returns as batchcalc_run_piece does.
EMSCRIPTEN_KEEPALIVE int batchcalc_begin(const char* formula, std::size_t formula_size) {
  return Guarded([&](PageRun& current) {
    current.run.reset();
    current.run.emplace(std::string_view(formula, formula_size));
  });
}

// Runs the next piece of the input box's text (LF line breaks), cut between its lines. Returns a
// RunEnd. The output box's text of the piece (every line followed by LF), the error box's text and
// the stopped row's place in the piece are then read with the functions below and stay until the
// next call.
EMSCRIPTEN_KEEPALIVE int batchcalc_run_piece(const char* input, std::size_t input_size) {
  const std::string_view piece(input, input_size);
  return Guarded([&](PageRun& current) {
    if (!current.run) throw std::logic_error("no run under way");
    // The page's boxes break their lines with LF alone: the text goes to and from them as it is.
    batchcalc::RunBatchOnPiece(*current.run, piece, batchcalc::kFileLineBreak, current.box_text);
  });
}

// Ends the run under way, giving back its memory.
EMSCRIPTEN_KEEPALIVE void batchcalc_end() {
  PageRun& current = Current();
  current.run.reset();
  current.box_text = std::string();
}

EMSCRIPTEN_KEEPALIVE const char* batchcalc_box_text() { return Current().box_text.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t batchcalc_box_text_size() { return Current().box_text.size(); }
EMSCRIPTEN_KEEPALIVE const char* batchcalc_error_text() { return Current().error_text.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t batchcalc_error_text_size() { return Current().error_text.size(); }
// Where the row whose field stopped the run stands in the last piece, in bytes, without its line
// break: as UnreadableRow gives it to the window.
EMSCRIPTEN_KEEPALIVE std::size_t batchcalc_row_offset() { return Current().row_offset; }
EMSCRIPTEN_KEEPALIVE std::size_t batchcalc_row_length() { return Current().row_length; }

}  // extern "C"
