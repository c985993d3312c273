/*
 * Builds the text of notes and trims it; DropAfter pops places from the back only, which relies on
 * offsets that never decrease, then cuts texts_ to match.
 */
#include "cli/chunk_notes.h"

namespace batchcalc::cli {

void AppendHint(std::string_view hint, std::string& out) {
  if (hint.empty()) return;
  out += ' ';
  out += hint;
}

std::string NoteText(std::string_view message, std::string_view hint) {
  std::string text(message);
  AppendHint(hint, text);
  return text;
}

void ChunkNotes::DropAfter(std::size_t output_offset) {
  while (!places_.empty() && places_.back().output_offset > output_offset) places_.pop_back();
  texts_.resize(places_.empty() ? 0 : places_.back().text_end);
}

}  // namespace batchcalc::cli
