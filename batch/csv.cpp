/*
 * Cuts CSV text into records and fields without mistaking quoted line breaks or delimiters for
 * real ones. For a text that arrives in parts, RecordCutter scans each byte range once, says where
 * the last whole record ends and hands over the quoted fields it found. RecordWalker then gives
 * the records, either from that list or by finding the quotes itself, and CsvFields cuts one
 * record into fields and undoes their quotes. LastRecordEnd has to be asked before TakeQuoted,
 * which empties the state it reads.
 */
#include "batch/csv.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "calc/formula_scanner.h"

namespace batchcalc {

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr char kLineFeed = '\n';

// The first byte from `from` on that is `a` or `b`, or npos. Fields and records are short: eight
// bytes at a time in the function itself cost less than a library search per field.
std::size_t FindEither(std::string_view text, std::size_t from, char a, char b) {
  // Only in little-endian order is the lowest marked bit the earliest byte: a match in the third
  // byte sets bit 23, and 23 / 8 gives index 2. Other machines, and the last bytes short of a full
  // word, use the plain loop below.
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101U;
    constexpr std::uint64_t kHighs = 0x8080808080808080U;
    const std::uint64_t spread_a = kOnes * static_cast<unsigned char>(a);
    const std::uint64_t spread_b = kOnes * static_cast<unsigned char>(b);
    for (; from + sizeof(std::uint64_t) <= text.size(); from += sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + from, sizeof word);
      const std::uint64_t xa = word ^ spread_a;
      const std::uint64_t xb = word ^ spread_b;
      // A byte of zero sets its high bit; a byte above one may be set by mistake, never below.
      const std::uint64_t found = (((xa - kOnes) & ~xa) | ((xb - kOnes) & ~xb)) & kHighs;
      if (found != 0) return from + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
  }
  for (; from < text.size(); ++from) {
    if (text[from] == a || text[from] == b) return from;
  }
  return kNone;
}

}  // namespace

bool OpensField(std::string_view text, std::size_t quote, std::size_t record_start,
                char delimiter) {
  std::size_t at = quote;
  while (at > record_start && IsBlank(text[at - 1], delimiter)) --at;
  return at == record_start || text[at - 1] == delimiter || text[at - 1] == kLineFeed;
}

std::size_t ClosingQuote(std::string_view text, std::size_t& from, bool text_complete) {
  // Steps over doubled quotes in pairs: in `a""b"` searched from 0, the pair at 1 moves the search
  // to 3, and the quote at 4 closes.
  for (;; from += 2) {
    const std::size_t at = text.find(kQuote, from);
    if (at == kNone) {
      from = text.size();
      return kNone;
    }
    // Leaves `from` on the quote, so that if it is the last byte so far, the next call sees it
    // again together with the byte that follows.
    from = at;
    if (at + 1 == text.size()) return text_complete ? at : kNone;
    if (text[at + 1] != kQuote) return at;
  }
}

bool RecordWalker::Next(std::string_view& record, std::size_t& breaks) {
  if (start_ >= text_.size()) return false;
  breaks = 0;
  std::size_t end = quotes_known_ ? RecordEndByQuoted(breaks) : RecordEnd(breaks);
  if (end == kNone) end = text_.size();
  record = text_.substr(start_, end - start_);
  // Without a final LF this lands past the text's end, which the test at the top takes as the end
  // of the records.
  start_ = end + 1;
  return true;
}

std::size_t RecordWalker::RecordEnd(std::size_t& breaks) {
  std::size_t end = start_;
  for (;;) {
    end = FindEither(text_, end, kLineFeed, kQuote);
    if (end == kNone || text_[end] == kLineFeed) return end;
    const std::size_t quote = end++;
    if (!OpensField(text_, quote, start_, delimiter_)) continue;
    const std::size_t close = ClosingQuote(text_, end, true);
    // The LFs inside the quotes are the field's; a field that never closes holds the rest.
    const auto inside = text_.substr(quote, close == kNone ? close : close - quote);
    breaks += static_cast<std::size_t>(std::count(inside.begin(), inside.end(), kLineFeed));
    if (close == kNone) {
      unclosed_ = true;
      return kNone;
    }
    end = close + 1;
  }
}

// next_quoted_ only moves forward, across calls too, so the list must be in text order. For
// `"a\nb"\n2` with the field {0, 4}, the LF at 2 lies before the close, so it counts as a break
// and the search resumes at 5, where the record ends.
std::size_t RecordWalker::RecordEndByQuoted(std::size_t& breaks) {
  std::size_t line_feed = text_.find(kLineFeed, start_);
  for (;;) {
    const std::size_t end = std::min(line_feed, text_.size());
    if (next_quoted_ == quoted_.size() || quoted_[next_quoted_].open >= end) return line_feed;
    const QuotedField field = quoted_[next_quoted_++];
    const auto inside = text_.substr(field.open, field.close - field.open);
    if (field.close >= text_.size()) {
      breaks += static_cast<std::size_t>(std::count(inside.begin(), inside.end(), kLineFeed));
      unclosed_ = true;
      return kNone;
    }
    // An LF inside the quotes is the field's, as are any others there.
    if (field.close > end) {
      breaks += static_cast<std::size_t>(std::count(inside.begin(), inside.end(), kLineFeed));
      line_feed = text_.find(kLineFeed, field.close + 1);
    }
  }
}

void RecordCutter::Restart() {
  scanned_ = 0;
  open_quote_ = kNone;
  spans_.clear();
}

void RecordCutter::Scan(std::string_view text, bool complete) {
  for (;;) {
    if (open_quote_ != kNone) {
      // When the field is still open, ClosingQuote has already moved scanned_ to where the next
      // call resumes, and open_quote_ stays set to say that the scan is inside quotes.
      const std::size_t close = ClosingQuote(text, scanned_, complete);
      if (close == kNone) return;
      spans_.push_back({open_quote_, close});
      open_quote_ = kNone;
      scanned_ = close + 1;
    }
    const std::size_t quote = text.find(kQuote, scanned_);
    if (quote == kNone) {
      scanned_ = text.size();
      return;
    }
    // The text starts at a record's start, so a field's start can be told from the bytes before it.
    if (OpensField(text, quote, 0, delimiter_)) open_quote_ = quote;
    scanned_ = quote + 1;
  }
}

// scanned_ is left as it was, so a new text needs Restart first. The swap also keeps the caller's
// old storage for the spans of the next scan.
void RecordCutter::TakeQuoted(std::vector<QuotedField>& quoted) {
  if (open_quote_ != kNone) spans_.push_back({open_quote_, kNone});
  open_quote_ = kNone;
  spans_.swap(quoted);
  spans_.clear();
}

std::size_t RecordCutter::LastRecordEnd(std::string_view text) const {
  // An open field may still grow, so no LF from its quote on can end a record yet.
  std::size_t end = open_quote_ != kNone ? open_quote_ : scanned_;
  auto span = spans_.rbegin();
  while (end > 0) {
    const std::size_t lf = text.rfind(kLineFeed, end - 1);
    if (lf == kNone) return 0;
    while (span != spans_.rend() && span->open > lf) ++span;
    if (span == spans_.rend() || span->close < lf) return lf + 1;
    // The LF was inside this field, so the search goes on before its opening quote. In
    // `1\n"a\nb",` the LF at 4 is skipped this way, and the one at 1 gives 2.
    end = span->open;
  }
  return 0;
}

bool CsvFields::Next(std::string_view& raw) {
  if (done_) return false;
  std::size_t from = 0;
  while (from < rest_.size() && IsBlank(rest_[from], delimiter_)) ++from;
  // Both indexes are taken in rest_ but hold for raw_ as well, because the two start at the same
  // byte.
  open_ = close_ = kNone;
  if (from < rest_.size() && rest_[from] == kQuote) {
    open_ = from++;
    close_ = ClosingQuote(rest_, from, true);
    if (close_ != kNone) from = close_ + 1;
  }
  const std::size_t end = FindEither(rest_, from, delimiter_, delimiter_);
  if (end == kNone) {
    raw_ = rest_;
    // A flag rather than an empty rest_ marks the end, so that "5," still gives its empty second
    // field and an empty record gives one empty field.
    done_ = true;
  } else {
    raw_ = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
  }
  raw = raw_;
  return true;
}

std::string_view CsvFields::Text(std::string& buffer) const {
  if (open_ == kNone) return raw_;
  const std::size_t close = close_ == kNone ? raw_.size() : close_;
  const std::string_view inside = raw_.substr(open_ + 1, close - open_ - 1);
  const std::string_view after = close_ == kNone ? std::string_view() : raw_.substr(close_ + 1);
  // A field of nothing but its quoted text is read where it stands.
  if (open_ == 0 && after.empty() && inside.find(kQuote) == kNone) return inside;
  buffer.assign(raw_.substr(0, open_));
  // Quotes inside stand only in pairs, so copying the first and skipping the second is enough:
  // `"a""b"c` becomes `a"bc`.
  for (std::size_t at = 0; at < inside.size(); ++at) {
    buffer += inside[at];
    if (inside[at] == kQuote) ++at;
  }
  buffer += after;
  return buffer;
}

std::uint32_t NamedFields(std::string_view formula) {
  std::uint32_t named = 0;
  ScanFormula(
      formula, [](char) {}, [&](std::size_t variable) { named |= 1U << variable; });
  return named;
}

}  // namespace batchcalc
