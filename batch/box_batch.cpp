#include "batch/box_batch.h"

#include "batch/batch_run.h"
#include "batch/row_loop.h"

namespace batchcalc {

UnreadableRow::UnreadableRow(const CalcError& error, std::size_t offset, std::size_t length)
    : CalcError(error), line_offset(offset), line_length(length) {
  const auto* conversion = dynamic_cast<const ConversionError*>(&error);
  box_message = conversion != nullptr ? conversion->ShortMessageInCharacters() : error.what();
}

namespace {

// A box's rows: one formula, every line its row, each output line ended by the box's break. A field
// that cannot be read throws UnreadableRow, which names the row's line in the piece.
class BoxRows : public OneFormulaRows {
 public:
  BoxRows(BatchRun& run, std::string_view piece, std::string_view line_break, std::string& out)
      : OneFormulaRows(run), piece_(piece), line_break_(line_break), out_(out) {}

  std::size_t Written() const { return out_.size(); }
  void DropFrom(std::size_t written) { out_.resize(written); }

  void WriteResults() {
    run_.AppendResult(out_);
    out_ += line_break_;
  }

  [[noreturn]] void Stop(const CalcError& error, std::string_view line) const {
    throw UnreadableRow(error, static_cast<std::size_t>(line.data() - piece_.data()), line.size());
  }

 private:
  std::string_view piece_;
  std::string_view line_break_;
  std::string& out_;
};

}  // namespace

void RunBatchOnText(std::string_view input_text, std::string_view formula, LineBreak line_break,
                    std::string& output_text) {
  output_text.clear();
  BatchRun run(formula);
  RunBatchOnPiece(run, input_text, line_break, output_text);
}

void RunBatchOnPiece(BatchRun& run, std::string_view piece, LineBreak line_break,
                     std::string& output_text) {
  output_text.clear();
  LineWalker lines(piece, line_break.ends);
  BoxRows rows(run, piece, line_break.text, output_text);
  RunRows(lines, rows);
}

}  // namespace batchcalc
