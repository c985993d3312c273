/*
 * Converts text between UTF-16 and UTF-8, finds line ends in either, and tells how far bytes are
 * readable text. EncodingOfMark names the encoding that the other functions are then given. The
 * mark is not skipped here: left in place, DecodeUtf16 would write it as the character U+FEFF.
 * Both converters ask RoomAt once for the worst case and then write through a raw pointer with no
 * further checks, so the factors passed to RoomAt are what keeps the writes inside the buffer. The
 * only state between calls is the caller's `out` and `length`.
 */
#include "cli/text_encoding.h"

#include <algorithm>

namespace batchcalc::cli {

namespace {

constexpr std::size_t kUnitSize = 2;
// Code units looked at together for text that is all ASCII, which most of a sheet is.
constexpr std::size_t kAsciiRun = 16;
constexpr char32_t kReplacement = 0xFFFD;

// The cast matters where char is signed: a byte from 0x80 up would be negative and pass as a
// blank. LF and NUL are blanks too, so a scan that must stay in its line has to test for LF first.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The bytes of a code unit in the order of the encoding: the high byte's place in a unit.
struct ByteOrder {
  explicit ByteOrder(TextEncoding encoding) : high(encoding == TextEncoding::kUtf16Be ? 0 : 1) {}
  std::size_t high;
  std::size_t Low() const { return 1 - high; }
};

// Takes unsigned bytes, since a signed low byte from 0x80 up would set every bit of the high one.
// Two bytes must be readable at `bytes`.
char16_t UnitAt(const unsigned char* bytes, ByteOrder order) {
  return static_cast<char16_t>(bytes[order.high] << 8 | bytes[order.Low()]);
}

void PutUnit(char16_t unit, ByteOrder order, char* at) {
  at[order.high] = static_cast<char>(unit >> 8);
  at[order.Low()] = static_cast<char>(unit & 0xFF);
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes one to four bytes and returns the place after them; the caller has made the room and
// ruled out surrogates. U+738B takes the three-byte branch: 0xE0 | 7, 0x80 | 0x0E, 0x80 | 0x0B,
// which is E7 8E 8B.
char* PutUtf8(char32_t c, char* at) {
  if (c < 0x80) {
    *at++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *at++ = static_cast<char>(0xC0 | c >> 6);
    *at++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *at++ = static_cast<char>(0xE0 | c >> 12);
    *at++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    *at++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *at++ = static_cast<char>(0xF0 | c >> 18);
    *at++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    *at++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    *at++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return at;
}

// The character that starts `text` in UTF-8 and its length in bytes; a length of 0 for bytes
// that are no UTF-8 character (a stray or missing continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF).
struct Utf8Char {
  char32_t c;
  std::size_t length;
};
// `text` must not be empty, as its first byte is read unchecked.
Utf8Char ReadUtf8(std::string_view text) {
  const auto first = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (first < 0x80) return {first, 1};
  // C0 and C1 are left out because they could only begin overlong forms of ASCII; 80 to BF are
  // continuation bytes and fall through to the refusal.
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2, c = first & 0x1F, least = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, c = first & 0x0F, least = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, c = first & 0x07, least = 0x10000;
  } else {
    return {0, 0};
  }
  // A character cut off by the end of the text is refused before its missing bytes are read.
  if (text.size() < length) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    c = c << 6 | (next & 0x3F);
  }
  // The first byte alone does not rule these out: E0 80 80 gives 0, below its least of 0x800; ED
  // A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
  if (c < least || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) return {0, 0};
  return {c, length};
}

bool IsAscii(std::string_view run) {
  unsigned bits = 0;
  // One OR over the whole run instead of a test per byte: the result reaches 0x80 only if some
  // byte has its top bit set.
  for (const char c : run) bits |= static_cast<unsigned char>(c);
  return bits < 0x80;
}

// Room for `more` bytes after `length`, doubling so that a reused buffer soon needs no more.
char* RoomAt(std::string& out, std::size_t length, std::size_t more) {
  // The string's size is only the room at hand; the text ends at `length`. Growing may move the
  // buffer, so pointers from an earlier call are no longer valid.
  if (out.size() < length + more) out.resize(std::max(2 * out.size(), length + more));
  return out.data() + length;
}

}  // namespace

TextEncoding EncodingOfMark(std::string_view first_bytes) {
  if (first_bytes.starts_with(kUtf16LeMark)) return TextEncoding::kUtf16Le;
  if (first_bytes.starts_with(kUtf16BeMark)) return TextEncoding::kUtf16Be;
  return TextEncoding::kBytes;
}

std::string_view MarkOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf16Le:
      return kUtf16LeMark;
    case TextEncoding::kUtf16Be:
      return kUtf16BeMark;
    case TextEncoding::kBytes:
      break;
  }
  return {};
}

std::size_t EndOfLastLine(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kBytes) {
    const std::size_t newline = text.rfind('\n');
    return newline == std::string_view::npos ? newline : newline + 1;
  }
  const ByteOrder order(encoding);
  // The LF byte is the unit's low byte; a byte 0x0A elsewhere belongs to another character.
  for (std::size_t end = text.size(); end > 0;) {
    // Searches backwards for the byte, then checks that it really is an LF unit. In "\n\x01" as
    // kUtf16Le the byte at 0 has the high byte 1, so `end` becomes 0 and the search gives up.
    const std::size_t at = text.rfind('\n', end - 1);
    if (at == std::string_view::npos) break;
    // The min keeps the subtraction from wrapping for an LF byte at 0 in kUtf16Be; the first test
    // below then fails, because 0 + 1 is not 0.
    const std::size_t unit = at - std::min(at, order.Low());
    // The size test must come before the read of the high byte, which a text ending in half a unit
    // does not have.
    if (unit + order.Low() == at && unit % kUnitSize == 0 && unit + kUnitSize <= text.size() &&
        text[unit + order.high] == 0) {
      return unit + kUnitSize;
    }
    end = at;
  }
  return std::string_view::npos;
}

Utf16Fault DecodeUtf16(std::string_view text, TextEncoding encoding, std::string& out,
                       std::size_t& length) {
  const ByteOrder order(encoding);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  // Rounds down, so an odd last byte is never read as part of a unit; it is reported after the
  // loop.
  const std::size_t units = text.size() / kUnitSize;
  // At most three bytes of UTF-8 for each unit: a pair of surrogates gives four.
  char* at = RoomAt(out, length, 3 * units);
  const char* const start = at;
  Utf16Fault fault;
  for (std::size_t i = 0; i < units;) {
    if (i + kAsciiRun <= units) {
      const unsigned char* run = bytes + i * kUnitSize;
      unsigned bits = 0;
      for (std::size_t k = 0; k < kAsciiRun; ++k) {
        // Stays 0 only if each unit has a zero high byte and a low byte below 0x80, so that the
        // low bytes can be copied as they are.
        bits |= run[k * kUnitSize + order.high] << 8 | (run[k * kUnitSize + order.Low()] & 0x80);
      }
      if (bits == 0) {
        for (std::size_t k = 0; k < kAsciiRun; ++k) {
          at[k] = static_cast<char>(run[k * kUnitSize + order.Low()]);
        }
        at += kAsciiRun;
        i += kAsciiRun;
        continue;
      }
    }
    const char16_t unit = UnitAt(bytes + i * kUnitSize, order);
    char32_t c = unit;
    // A high surrogate in the last unit has no partner to look at and counts as a lone one.
    if (IsHighSurrogate(unit) && i + 1 < units &&
        IsLowSurrogate(UnitAt(bytes + (i + 1) * kUnitSize, order))) {
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The increment below passes the
      // first unit of the pair, the one at the loop's end the second.
      c = 0x10000 + ((unit - 0xD800) << 10) + (UnitAt(bytes + (i + 1) * kUnitSize, order) - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      fault = {Utf16Fault::Kind::kLoneSurrogate, unit};
      break;
    }
    at = PutUtf8(c, at);
    ++i;
  }
  // A lone surrogate is reported in preference to an odd last byte, as it comes earlier in the
  // text.
  if (fault.kind == Utf16Fault::Kind::kNone && text.size() % kUnitSize != 0) {
    fault.kind = Utf16Fault::Kind::kOddByte;
  }
  // Counted after a fault too, so the characters before it are part of the caller's text.
  length += static_cast<std::size_t>(at - start);
  return fault;
}

void EncodeUtf16(std::string_view text, TextEncoding encoding, std::string& out,
                 std::size_t& length) {
  const ByteOrder order(encoding);
  // At most two bytes for each byte of UTF-8: one of four gives a pair of surrogates.
  char* at = RoomAt(out, length, kUnitSize * text.size());
  const char* const start = at;
  for (std::size_t i = 0; i < text.size();) {
    if (i + kAsciiRun <= text.size() && IsAscii(text.substr(i, kAsciiRun))) {
      for (std::size_t k = 0; k < kAsciiRun; ++k) {
        at[k * kUnitSize + order.high] = 0;
        at[k * kUnitSize + order.Low()] = text[i + k];
      }
      at += kAsciiRun * kUnitSize;
      i += kAsciiRun;
      continue;
    }
    const Utf8Char read = ReadUtf8(text.substr(i));
    const char32_t c = read.length == 0 ? kReplacement : read.c;
    if (c < 0x10000) {
      PutUnit(static_cast<char16_t>(c), order, at);
      at += kUnitSize;
    } else {
      // The reverse of the sum in DecodeUtf16: 0x1F600 leaves 0xF600, whose upper bits 0x3D give
      // D83D and whose lower ten, 0x200, give DE00.
      const char32_t above = c - 0x10000;
      PutUnit(static_cast<char16_t>(0xD800 + (above >> 10)), order, at);
      PutUnit(static_cast<char16_t>(0xDC00 + (above & 0x3FF)), order, at + kUnitSize);
      at += 2 * kUnitSize;
    }
    // A refused byte has length 0 but must still be passed, or the loop would never end. Reading
    // resumes at the very next byte, so a cut-off E7 8E becomes two U+FFFD.
    i += std::max<std::size_t>(read.length, 1);
  }
  length += static_cast<std::size_t>(at - start);
}

std::size_t Utf8Prefix(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (i + kAsciiRun <= text.size() && IsAscii(text.substr(i, kAsciiRun))) {
      i += kAsciiRun;
      continue;
    }
    const std::size_t length = ReadUtf8(text.substr(i)).length;
    // Stops in front of the refused character, so the prefix never ends inside one.
    if (length == 0) break;
    i += length;
  }
  return i;
}

std::size_t FindRefusedNul(std::string_view text) {
  for (std::size_t at = text.find('\0'); at != std::string_view::npos;
       at = text.find('\0', at + 1)) {
    if (at + 1 < text.size() && text[at + 1] == '\0') return at;
    // Widens from the NUL over blanks in both directions without leaving the line. In "1\0,\0"
    // "2\0\n" the NULs at 1 and 3 have other bytes on both sides and are passed over; the one at 5
    // meets the LF and is returned.
    std::size_t before = at;
    while (before > 0 && text[before - 1] != '\n' && IsBlank(text[before - 1])) --before;
    if (before == 0 || text[before - 1] == '\n') return at;
    std::size_t after = at + 1;
    while (after < text.size() && text[after] != '\n' && IsBlank(text[after])) ++after;
    if (after == text.size() || text[after] == '\n') return at;
  }
  return std::string_view::npos;
}

}  // namespace batchcalc::cli
