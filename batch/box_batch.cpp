#include "batch/box_batch.h"

#include "batch/batch_run.h"

namespace batchcalc {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

void RunBatchOnBoxText(std::string_view input_text, std::string_view formula,
                       std::string& box_text) {
  box_text.clear();
  BatchRun run(formula);
  std::size_t start = 0;
  while (start < input_text.size()) {
    std::size_t end = input_text.find(kLineBreak, start);
    if (end == std::string_view::npos) end = input_text.size();
    const std::size_t kept = box_text.size();
    try {
      if (run.ComputeLine(input_text.substr(start, end - start), box_text) !=
          BatchRun::Row::kBlank) {
        box_text += kLineBreak;
      }
    } catch (...) {
      // Memory ran out, maybe halfway through the row's text: only whole lines stay.
      box_text.resize(kept);
      throw;
    }
    start = end + kLineBreak.size();
  }
}

}  // namespace batchcalc
