/*
 * Walks the text once, building the current field and record in a small state machine. Closing a
 * field resets the state, and closing a record first closes its last field, so each returned
 * record has at least one field. The record texts are views into the input, which must outlive
 * them; the fields are copies.
 */
#include "tests/support/reference_csv.h"

namespace batchcalc::testing {

std::vector<ReferenceRecord> ReadCsvByteByByte(std::string_view text, char delimiter) {
  enum class State { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };
  std::vector<ReferenceRecord> records;
  if (text.empty()) return records;
  State state = State::kFieldStart;
  std::size_t record_start = 0;
  ReferenceRecord record;
  std::string field;
  const auto end_field = [&] {
    record.fields.push_back(field);
    field.clear();
    state = State::kFieldStart;
  };
  const auto end_record = [&](std::size_t end) {
    end_field();
    record.text = text.substr(record_start, end - record_start);
    records.push_back(record);
    record = ReferenceRecord();
    record_start = end + 1;
  };
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    switch (state) {
      case State::kFieldStart:
        if (c == '"') {
          state = State::kQuoted;
          continue;
        }
        // A blank before the opening quote: a byte up to U+0020, neither delimiter nor LF.
        if (static_cast<unsigned char>(c) > 0x20 || c == delimiter || c == '\n') {
          state = State::kUnquoted;
        }
        // A blank joins the field but leaves the state at the field's start, so a quote after it
        // still opens a quoted part.
        [[fallthrough]];
      case State::kUnquoted:
        if (c == delimiter) {
          end_field();
        } else if (c == '\n') {
          end_record(at);
        } else {
          field += c;
        }
        break;
      case State::kQuoted:
        if (c == '"') {
          state = State::kQuoteInQuoted;
        } else {
          if (c == '\n') ++record.lines;
          field += c;
        }
        break;
      case State::kQuoteInQuoted:
        if (c == '"') {
          field += c;
          state = State::kQuoted;
        } else if (c == delimiter) {
          end_field();
        } else if (c == '\n') {
          end_record(at);
        } else {
          field += c;
          state = State::kUnquoted;
        }
        break;
    }
  }
  // After a final LF, record_start equals the text's size and no record is left to close.
  if (record_start < text.size()) {
    // Read before end_record, which resets the state.
    record.unclosed = state == State::kQuoted;
    end_record(text.size());
  }
  return records;
}

}  // namespace batchcalc::testing
