#include "batch/box_batch.h"

#include "batch/batch_run.h"

namespace batchcalc {

UnreadableRow::UnreadableRow(const CalcError& error, std::size_t offset, std::size_t length)
    : CalcError(error), line_offset(offset), line_length(length) {
  const auto* conversion = dynamic_cast<const ConversionError*>(&error);
  box_message = conversion != nullptr ? conversion->ShortMessageInCharacters() : error.what();
}

void RunBatchOnText(std::string_view input_text, std::string_view formula,
                    std::string_view line_break, std::string& output_text) {
  output_text.clear();
  BatchRun run(formula);
  RunBatchOnPiece(run, input_text, line_break, output_text);
}

void RunBatchOnPiece(BatchRun& run, std::string_view piece, std::string_view line_break,
                     std::string& output_text) {
  output_text.clear();
  LineWalker lines(piece, line_break);
  for (std::string_view line; lines.Next(line);) {
    const std::size_t kept = output_text.size();
    try {
      if (run.ComputeLine(line, output_text) != BatchRun::Row::kBlank) output_text += line_break;
    } catch (const CalcError& error) {
      // Only reading a field lets an error of the core out of a row.
      output_text.resize(kept);
      throw UnreadableRow(error, static_cast<std::size_t>(line.data() - piece.data()), line.size());
    } catch (...) {
      // Memory ran out, maybe halfway through the row's text: only whole lines stay.
      output_text.resize(kept);
      throw;
    }
  }
}

}  // namespace batchcalc
