// The batch run as the page's worker calls it: plain C functions over UTF-8 buffers in the
// module's memory, so a run costs one copy of the text each way and no conversion per row.
#include <emscripten/emscripten.h>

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
// the run, the error box's text.
struct LastRun {
  std::string box_text;
  std::string error_text;
};

LastRun& Last() {
  static LastRun last;
  return last;
}

// How a run ended, as batchcalc_run returns it.
enum RunEnd : int { kEveryRow = 0, kStoppedAtField = 1, kOutOfMemory = 2 };

}  // namespace

extern "C" {

// Runs the batch over the input box's text (LF line breaks) with the formula. Returns a RunEnd:
// every row computed, a field that stopped the run (the row after the output's lines) or memory
// that ran out. The output box's text (every line followed by LF) and the error box's text are
// then read with the functions below and stay until the next run.
EMSCRIPTEN_KEEPALIVE int batchcalc_run(const char* input, std::size_t input_size,
                                       const char* formula, std::size_t formula_size) {
  LastRun& last = Last();
  last.box_text.clear();
  last.error_text.clear();
  try {
    // The page's boxes break their lines with LF alone: the text goes to and from them as it is.
    batchcalc::RunBatchOnText(std::string_view(input, input_size),
                              std::string_view(formula, formula_size), batchcalc::kFileLineBreak,
                              last.box_text);
  } catch (const std::bad_alloc&) {
    last.error_text = batchcalc::WithFullStop(batchcalc::kOutOfMemoryMessage);
    return kOutOfMemory;
  } catch (const std::exception& error) {
    last.error_text = batchcalc::WithFullStop(error.what());
    return kStoppedAtField;
  }
  return kEveryRow;
}

EMSCRIPTEN_KEEPALIVE const char* batchcalc_box_text() { return Last().box_text.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t batchcalc_box_text_size() { return Last().box_text.size(); }
EMSCRIPTEN_KEEPALIVE const char* batchcalc_error_text() { return Last().error_text.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t batchcalc_error_text_size() { return Last().error_text.size(); }

}  // extern "C"
