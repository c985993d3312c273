#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace batchcalc::testing {

// One CSV record as the byte-by-byte reader gives it.
struct ReferenceRecord {
  std::string_view text;            // as it stands, without the LF that ends it
  std::vector<std::string> fields;  // their quotes removed, "" undone
  std::size_t lines = 1;            // the lines it takes: 1 plus the LFs inside its quotes
  bool unclosed = false;            // it ends inside quotes
};

// The records of a text, read one byte at a time in the states that the CSV grammar is written
// in, for comparing batch/csv.h's quote-to-quote jumps with: a field is quoted when its first
// byte after blanks (bytes up to U+0020 but the delimiter and LF), which are the field's, is a
// double quote; "" inside is one; the bytes after the closing quote up to the delimiter stay as
// they are; an LF outside quotes ends a record and a final LF starts none.
std::vector<ReferenceRecord> ReadCsvByteByByte(std::string_view text, char delimiter);

}  // namespace batchcalc::testing
