#include "cli/text_computer.h"

#include <string_view>
#include <utility>

#include "batch/csv.h"

namespace batchcalc::cli {

namespace {

// The first line of a chunk's text that cannot be read, and why.
struct Refusal {
  std::size_t at = std::string_view::npos;  // a byte of the line in the chunk's UTF-8 text
  std::string why;

  void Consider(std::size_t byte, std::string_view reason) {
    if (byte < at) *this = {byte, std::string(reason)};
  }
};

std::string WhyNotUtf16(const Utf16Fault& fault) {
  if (fault.kind == Utf16Fault::Kind::kOddByte) {
    return "not UTF-16 text: it ends in the middle of a character (an odd number of bytes)";
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string why = "not UTF-16 text: a lone surrogate 0x";
  for (int shift = 12; shift >= 0; shift -= 4) why += kDigits[(fault.unit >> shift) & 0xF];
  return why;
}

// Puts the chunk's lines in UTF-8 in place of their UTF-16, up to a fault.
Refusal DecodeLines(Chunk& chunk) {
  Refusal refusal;
  std::size_t length = 0;
  Utf16Fault fault;
  try {
    fault = DecodeUtf16(chunk.Text(), chunk.encoding, chunk.converted, length);
  } catch (...) {
    // Out of memory: none of the lines was read, not even a header for the preamble.
    chunk.length = 0;
    throw;
  }
  if (fault.kind != Utf16Fault::Kind::kNone) refusal = {length, WhyNotUtf16(fault)};
  std::swap(chunk.storage, chunk.converted);
  chunk.begin = 0;
  chunk.length = length;
  return refusal;
}

}  // namespace

TextComputer::TextComputer(std::unique_ptr<ChunkComputer> rows, bool append,
                           std::optional<char> csv_delimiter)
    : rows_(std::move(rows)), append_(append), csv_delimiter_(csv_delimiter) {}

std::unique_ptr<ChunkComputer> TextComputer::Copy() const {
  return std::make_unique<TextComputer>(rows_->Copy(), append_, csv_delimiter_);
}

std::size_t TextComputer::RowsBefore(std::string_view text, std::size_t at) const {
  const std::string_view before = text.substr(0, at);
  if (csv_delimiter_) {
    RecordCutter records(*csv_delimiter_);
    records.Scan(before, false);
    return records.LastRecordEnd(before);
  }
  const std::size_t line_break = before.rfind('\n');
  return line_break == std::string_view::npos ? 0 : line_break + 1;
}

TextEncoding TextComputer::OutputEncoding(const Chunk& chunk) const {
  return append_ ? chunk.first_encoding : TextEncoding::kBytes;
}

void TextComputer::Compute(Chunk& chunk) {
  // Memory may run out before the rows are computed: the last use's results must not stand.
  chunk.ClearResults();
  const TextEncoding output = OutputEncoding(chunk);
  Refusal refusal;
  if (chunk.encoding != TextEncoding::kBytes) {
    refusal = DecodeLines(chunk);
  } else if (output != TextEncoding::kBytes) {
    const std::size_t utf8 = Utf8Prefix(chunk.Text());
    if (utf8 < chunk.length) {
      refusal.Consider(utf8,
                       "not UTF-8 text, which the UTF-16 output of the first input cannot hold");
    }
  }
  refusal.Consider(FindRefusedNul(chunk.Text()),
                   "NUL bytes: not text, or UTF-16 text saved without its byte order mark");
  const bool refused = refusal.at != std::string_view::npos;
  if (refused) {
    // The lines before the refused one are computed; the chunk ends where that line begins.
    chunk.length = RowsBefore(chunk.Text(), refusal.at);
  }
  rows_->Compute(chunk);
  if (refused && !chunk.stopped && !chunk.failure) {
    chunk.notes.Add(chunk.output_length, chunk.lines + 1, refusal.why);
    chunk.stopped = true;
  }
  if (output != TextEncoding::kBytes) EncodeOutput(output, chunk);
}

void TextComputer::EncodeOutput(TextEncoding encoding, Chunk& chunk) {
  std::size_t length = 0;
  std::size_t encoded = 0;
  try {
    for (std::size_t k = 0; k < chunk.notes.size(); ++k) {
      const std::size_t offset = chunk.notes[k].output_offset;
      EncodeUtf16(chunk.Output().substr(encoded, offset - encoded), encoding, chunk.converted,
                  length);
      encoded = offset;
      chunk.notes.MoveTo(k, length);
    }
    EncodeUtf16(chunk.Output().substr(encoded), encoding, chunk.converted, length);
  } catch (...) {
    // Out of memory half way, the chunk's lines go: in UTF-8 they would not belong to the output.
    chunk.ClearResults();
    throw;
  }
  std::swap(chunk.output, chunk.converted);
  chunk.output_length = length;
}

std::string TextComputer::Preamble(const Chunk& first) const {
  // A run whose first line could not be read has no header, nor a mark before nothing.
  if (first.Text().empty()) return {};
  const std::string text = rows_->Preamble(first);
  const TextEncoding encoding = OutputEncoding(first);
  if (encoding == TextEncoding::kBytes) return text;
  std::string encoded(MarkOf(encoding));
  std::size_t length = encoded.size();
  EncodeUtf16(text, encoding, encoded, length);
  encoded.resize(length);
  return encoded;
}

}  // namespace batchcalc::cli
