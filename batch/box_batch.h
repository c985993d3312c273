#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "batch/line_walker.h"
#include "calc/errors.h"

namespace batchcalc {

class BatchRun;

// A field of a text's row could not be read: the field's error message, and where the row's line
// stands in the text (in bytes, without its line break), so that a box can show the user which
// row to mend.
class UnreadableRow : public CalcError {
 public:
  UnreadableRow(const CalcError& error, std::size_t offset, std::size_t length);

  // The message as a box's error shows it: a field of more than 200 characters is quoted by its
  // first 200 and its length (ConversionError::ShortMessageInCharacters), any other as what().
  std::string box_message;
  std::size_t line_offset;
  std::size_t line_length;
};

// A batch run over a whole text, giving the whole text of the output. The rows are the text's
// lines, cut as `line_break` says, and every output line ends in its break:
// "1,2\r\n\r\n3,4" with "A+B" and CR LF -> "3\r\n7\r\n". A field that cannot be read throws
// UnreadableRow, running out of memory std::bad_alloc; `output_text` then holds the whole lines
// computed before it.
void RunBatchOnText(std::string_view input_text, std::string_view formula, LineBreak line_break,
                    std::string& output_text);

// The same for one piece of a text cut between its lines, with `run` carrying the formula from
// piece to piece: the pieces of a text, given in order, give the pieces of its output, which
// joined are RunBatchOnText's output of the whole text. A line break that ends a piece may stay
// at its end or start the next one, since a blank line gives nothing. An UnreadableRow's line
// stands where it does in the piece.
void RunBatchOnPiece(BatchRun& run, std::string_view piece, LineBreak line_break,
                     std::string& output_text);

// The run over the window's input box, whose lines break at CR LF, into its output box.
inline void RunBatchOnBoxText(std::string_view input_text, std::string_view formula,
                              std::string& box_text) {
  RunBatchOnText(input_text, formula, kBoxLineBreak, box_text);
}

}  // namespace batchcalc
