// The batch run as the page's worker calls it: plain C functions over UTF-8 buffers in the
// module's memory, so a run costs one copy of the text each way and no conversion per row.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/box_batch.h"
#include "batch/full_stop.h"

namespace {

// What the last run left for the worker to read: the output box's text and, when a field ended
// the run, the error box's text and the line of that field's row (from 0).
struct LastRun {
  std::string box_text;
  std::string error_text;
  std::size_t stopped_line = 0;
};

LastRun& Last() {
  static LastRun last;
  return last;
}

// How a run ended, as batchcalc_run returns it.
enum RunEnd : int { kEveryRow = 0, kStoppedAtRow = 1, kStoppedElsewhere = 2 };

// The line, from 0, that starts at byte `offset` of `text`, whose lines break at LF.
std::size_t LineAt(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  return static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

}  // namespace

extern "C" {

// Runs the batch over the input box's text (LF line breaks) with the formula. Returns a RunEnd:
// every row computed, a field that stopped the run at its row, or anything else that stopped it,
// such as memory that ran out. The output box's text
// (every line followed by LF), the error box's text and the stopped row's line are then read with
// the functions below and stay until the next run.
EMSCRIPTEN_KEEPALIVE int batchcalc_run(const char* input, std::size_t input_size,
                                       const char* formula, std::size_t formula_size) {
  LastRun& last = Last();
  last.box_text.clear();
  last.error_text.clear();
  const std::string_view input_text(input, input_size);
  try {
    // The page's boxes break their lines with LF alone: the text goes to and from them as it is.
    batchcalc::RunBatchOnText(input_text, std::string_view(formula, formula_size),
                              batchcalc::kFileLineBreak, last.box_text);
  } catch (const batchcalc::UnreadableRow& error) {
    last.error_text = batchcalc::WithFullStop(error.what());
    last.stopped_line = LineAt(input_text, error.line_offset);
    return kStoppedAtRow;
  } catch (const std::bad_alloc&) {
    last.error_text = batchcalc::WithFullStop(batchcalc::kOutOfMemoryMessage);
    return kStoppedElsewhere;
  } catch (const std::exception& error) {
    last.error_text = batchcalc::WithFullStop(error.what());
    return kStoppedElsewhere;
  }
  return kEveryRow;
}

EMSCRIPTEN_KEEPALIVE const char* batchcalc_box_text() { return Last().box_text.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t batchcalc_box_text_size() { return Last().box_text.size(); }
EMSCRIPTEN_KEEPALIVE const char* batchcalc_error_text() { return Last().error_text.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t batchcalc_error_text_size() { return Last().error_text.size(); }
EMSCRIPTEN_KEEPALIVE std::size_t batchcalc_stopped_line() { return Last().stopped_line; }

}  // extern "C"
