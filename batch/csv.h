#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace batchcalc {

// Records and fields as spreadsheets write CSV (RFC 4180). A field is quoted when its first byte
// after any blanks (bytes up to U+0020 but the delimiter and LF) is a double quote: up to the
// quote that closes it, the delimiter and line breaks are its text and "" is one double quote; the
// bytes after the closing quote up to the delimiter are its text as they stand. A double quote
// anywhere else is an ordinary byte. A record ends at an LF outside quotes. The blanks outside the
// quotes are the field's, so trimming a record's ends changes none of its quotes:
//   ` "1,5" ,x` -> fields ` 1,5 ` and `x`; `"a""b"c` -> `a"bc`; `5"x` -> `5"x`.
// Every walk over CSV text goes through the functions of this file.

inline constexpr char kQuote = '"';

// A byte that may stand before a field's opening quote.
constexpr bool IsBlank(char c, char delimiter) {
  return static_cast<unsigned char>(c) <= 0x20 && c != delimiter && c != '\n';
}

// Whether the double quote at text[quote] opens a quoted field: only blanks stand between it and
// the start of its field, which is `record_start` or the byte after a delimiter or an LF.
bool OpensField(std::string_view text, std::size_t quote, std::size_t record_start, char delimiter);

// Where a quoted field closes: the index of the closing quote, searched for from `from`, which is
// just after the opening quote or where an earlier search stopped. When the text ends first, npos,
// with `from` moved to where the search goes on once the text has grown. A quote that is the
// text's last byte, which could be the first of a doubled one, closes only when `text_complete`.
std::size_t ClosingQuote(std::string_view text, std::size_t& from, bool text_complete);

// A quoted field of a text, as RecordCutter finds them: its opening quote and its closing one, npos
// when it never closes.
struct QuotedField {
  std::size_t open;
  std::size_t close;
};

// The records of a complete text in order, each without the LF that ends it (a CR before it stays
// the record's): "1,\"a\nb\"\n2" gives "1,\"a\nb\"" and "2". A final LF starts no further record.
// Given the text's quoted fields, every one of them in order, it only looks for the LFs.
class RecordWalker {
 public:
  RecordWalker(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}
  RecordWalker(std::string_view text, char delimiter, std::span<const QuotedField> quoted)
      : text_(text), delimiter_(delimiter), quoted_(quoted), quotes_known_(true) {}

  // Sets `record` to the next record and `breaks` to the number of LFs inside its quotes; false
  // once every record was given.
  bool Next(std::string_view& record, std::size_t& breaks);

  // The last record given ended inside a quoted field that never closes.
  bool Unclosed() const { return unclosed_; }

 private:
  // Where the record that starts at start_ ends, or npos when the text ends first, found by its
  // quotes or by quoted_.
  std::size_t RecordEnd(std::size_t& breaks);
  std::size_t RecordEndByQuoted(std::size_t& breaks);

  std::string_view text_;
  char delimiter_;
  std::span<const QuotedField> quoted_;
  bool quotes_known_ = false;
  std::size_t next_quoted_ = 0;  // the first of quoted_ that may lie in a record still to come
  std::size_t start_ = 0;
  bool unclosed_ = false;
};

// Finds where the last whole record of a growing text ends, for cutting a stream into runs of
// whole records. The text starts at a record's start and only grows between calls to Scan, so
// every byte is scanned once, jumping from one double quote to the next.
class RecordCutter {
 public:
  explicit RecordCutter(char delimiter) : delimiter_(delimiter) {}

  // Forgets the text scanned, for a new one.
  void Restart();

  // Scans the bytes of `text` added since the last call; with `complete`, the text is whole.
  void Scan(std::string_view text, bool complete);

  // One past the LF that ends the last whole record of the scanned text; 0 when none ends there.
  std::size_t LastRecordEnd(std::string_view text) const;

  // Swaps the quoted fields of the scanned text, in order, for `quoted`, and forgets them; a field
  // that the text ends inside comes last, its close npos. Up to LastRecordEnd, or over a complete
  // text, they are those that RecordWalker finds, which given them need not look for quotes again.
  void TakeQuoted(std::vector<QuotedField>& quoted);

 private:
  char delimiter_;
  std::size_t scanned_ = 0;  // or, inside quotes, where their search goes on
  std::size_t open_quote_ = std::string_view::npos;  // of a field not yet closed
  std::vector<QuotedField> spans_;                   // the quoted fields that closed, in order
};

// Reads the fields of one record that a formula names, given as a mask (bit k: the k-th field,
// A for bit 0). The fields before the last one named are cut but not read; those after it are
// not looked at.
class CsvFields {
 public:
  CsvFields(std::string_view record, char delimiter) : rest_(record), delimiter_(delimiter) {}

  // Moves to the next field; false after the last one. Sets `raw` to the field as it stands in
  // the record, quotes included.
  bool Next(std::string_view& raw);

  // The text of the field that Next gave last, its quotes removed: a view into the record, or into
  // `buffer` when a doubled quote had to be undone.
  std::string_view Text(std::string& buffer) const;

 private:
  std::string_view rest_;
  char delimiter_;
  bool done_ = false;
  std::string_view raw_;
  std::size_t open_ = std::string_view::npos;   // the opening quote within raw_
  std::size_t close_ = std::string_view::npos;  // the closing quote within raw_
};

// The fields that a formula names: bit k for the letter 'A' + k. "A*C+a" -> 0b101.
std::uint32_t NamedFields(std::string_view formula);

}  // namespace batchcalc
