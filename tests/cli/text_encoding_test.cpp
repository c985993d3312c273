/*
 * Checks the conversion between UTF-16 and UTF-8, first on its own and then inside the chunk
 * reader and TextComputer that rely on it. Small helpers build UTF-16 bytes from ASCII and cut a
 * converted buffer to its reported length, so cases can compare plain strings. For TextComputer,
 * EchoComputer takes the place of a real calculation: its output is its input, so any difference
 * in bytes or note offsets comes from the conversion around it. Those tests fill a Chunk by hand,
 * call Compute, and then read the output, the notes and, in some, the Preamble from the same
 * chunk.
 */
#include "cli/text_encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/chunk.h"
#include "cli/text_computer.h"

namespace batchcalc::cli {
namespace {

using namespace std::string_literals;

constexpr TextEncoding kLe = TextEncoding::kUtf16Le;
constexpr TextEncoding kBe = TextEncoding::kUtf16Be;

// The UTF-16 bytes of an ASCII text in either order, for readable cases.
std::string Utf16(std::string_view ascii, TextEncoding encoding) {
  std::string bytes;
  // The braces make a string of exactly these two chars. With parentheses, `c` would be taken as a
  // repeat count instead.
  for (const char c : ascii) bytes += encoding == kLe ? std::string{c, '\0'} : std::string{'\0', c};
  return bytes;
}

std::string Decoded(std::string_view text, TextEncoding encoding, Utf16Fault::Kind& kind) {
  // The buffer starts with old text so that a decoder that appended to it, or reported a wrong
  // length, would show. Only the first `length` bytes are the result; what follows them has no
  // meaning.
  std::string out = "room left over from before";
  std::size_t length = 0;
  kind = DecodeUtf16(text, encoding, out, length).kind;
  return out.substr(0, length);
}

std::string Encoded(std::string_view text, TextEncoding encoding) {
  std::string out;
  std::size_t length = 0;
  EncodeUtf16(text, encoding, out, length);
  return out.substr(0, length);
}

TEST(EncodingOfMark, OnlyATwoByteMarkNamesUtf16) {
  // The literal is split because a hex escape takes every hex digit after it: "\xFE1" would be
  // read as one escape.
  EXPECT_EQ(EncodingOfMark("\xFF\xFE"
                           "1"),
            kLe);
  EXPECT_EQ(EncodingOfMark("\xFE\xFF"), kBe);
  EXPECT_EQ(EncodingOfMark("\xFF"), TextEncoding::kBytes);
  EXPECT_EQ(EncodingOfMark("\xEF\xBB\xBF"
                           "1"),
            TextEncoding::kBytes);
  EXPECT_EQ(EncodingOfMark("12"), TextEncoding::kBytes);
}

TEST(EndOfLastLine, OnlyALfCodeUnitEndsAUtf16Line) {
  const struct {
    std::string text;
    TextEncoding encoding;
    // The offset just past the last LF code unit, or npos if there is none. "1\n2" in UTF-16 LE is
    // 31 00 0A 00 32 00, so its end is 4. Units are counted from offset 0, so the bytes 0A 00 at
    // an odd offset are no LF.
    std::size_t end;
  } cases[] = {
      {"1\n2", TextEncoding::kBytes, 2},
      {"12", TextEncoding::kBytes, std::string::npos},
      {Utf16("1\n2", kLe), kLe, 4},
      {"\n\0"s, kLe, 2},
      {"\0\n"s, kBe, 2},
      {Utf16("1\n", kBe) + "\0"s, kBe, 4},
      {"\n\x01", kLe, std::string::npos},       // U+010A
      {"\x01\n", kBe, std::string::npos},       // U+010A
      {"\0\n\0"s, kLe, std::string::npos},      // U+0A00, then half a unit
      {"1\0\n\0\x0A\x0A"s, kLe, 4},             // U+0A0A after the LF
      {Utf16("1\n", kBe) + "\n\n\0"s, kBe, 4},  // U+0A0A, and an odd last byte
      {Utf16("1\n2\n", kLe), kLe, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EndOfLastLine(c.text, c.encoding), c.end) << testing::PrintToString(c.text);
  }
}

TEST(DecodeUtf16, GivesUtf8UpToTheFirstFault) {
  using Kind = Utf16Fault::Kind;
  // 33 characters: two full runs of sixteen units and one unit left over.
  const std::string long_ascii = "0123456789,0123456789,0123456789\n";
  // On a fault, `utf8` is the text before it. A surrogate pair gives one character: D83D DE00 is
  // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate counts as lone at the end of the
  // text, before an ordinary unit and before another high one; a low one does when no high one
  // comes before it.
  const struct {
    std::string text;
    TextEncoding encoding;
    std::string utf8;
    Kind fault;
  } cases[] = {
      {Utf16("1,2\n", kLe), kLe, "1,2\n", Kind::kNone},
      {Utf16("1,2\n", kBe), kBe, "1,2\n", Kind::kNone},
      {Utf16(long_ascii, kLe), kLe, long_ascii, Kind::kNone},
      // A character outside ASCII in the middle of a run of sixteen units.
      {Utf16("0123456", kLe) + "\x8B\x73" + Utf16("89abcdefgh", kLe), kLe,
       "0123456\xE7\x8E\x8B"
       "89abcdefgh",
       Kind::kNone},
      {Utf16("0123456789abcde", kBe) + "\x00\xE9"s, kBe, "0123456789abcde\xC3\xA9", Kind::kNone},
      {"1\0,\0\x3D\xD8\x00\xDE"s, kLe, "1,\xF0\x9F\x98\x80", Kind::kNone},  // U+1F600
      {"\xD8\x40\xDC\x00"s, kBe, "\xF0\xA0\x80\x80", Kind::kNone},          // U+20000
      {"\xFF\xDB\xFF\xDF"s, kLe, "\xF4\x8F\xBF\xBF", Kind::kNone},          // U+10FFFF
      {"\0\0"s, kLe, "\0"s, Kind::kNone},
      {"1\0\x3D\xD8"s, kLe, "1", Kind::kLoneSurrogate},
      {"1\0\x3D\xD8"s + Utf16("2", kLe), kLe, "1", Kind::kLoneSurrogate},
      {"1\0\x00\xDE\x3D\xD8"s, kLe, "1", Kind::kLoneSurrogate},
      {"\xD8\x3D\xD8\x3D\xDE\x00"s, kBe, "", Kind::kLoneSurrogate},
      {Utf16("12", kLe) + "3", kLe, "12", Kind::kOddByte},
      {"3", kBe, "", Kind::kOddByte},
      {"", kLe, "", Kind::kNone},
  };
  for (const auto& c : cases) {
    Kind kind = Kind::kNone;
    EXPECT_EQ(Decoded(c.text, c.encoding, kind), c.utf8) << testing::PrintToString(c.text);
    EXPECT_EQ(kind, c.fault) << testing::PrintToString(c.text);
  }
}

TEST(DecodeUtf16, NamesTheLoneSurrogate) {
  std::string out;
  std::size_t length = 0;
  // The fault's unit is the value after the byte order is applied, so DC 00 in big-endian order is
  // 0xDC00, not 0x00DC.
  EXPECT_EQ(DecodeUtf16("\xDC\x00"s, kBe, out, length).unit, 0xDC00);
}

// Every character there is, in both byte orders: UTF-8 to UTF-16 and back gives it again.
TEST(EncodeUtf16, EveryCharacterComesBackDecoded) {
  std::string utf8;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates are not characters, and valid UTF-8 has no form for them; with them in the text
    // the check of the whole prefix below would fail.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    char bytes[4];
    std::size_t n = 0;
    if (c < 0x80) {
      bytes[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
      // Shifts bind tighter than & and |. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
      bytes[n++] = static_cast<char>(0xC0 | c >> 6);
      bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // U+738B gives 0xE0 | 7, 0x80 | 0x0E and 0x80 | 0x0B, the bytes E7 8E 8B.
      bytes[n++] = static_cast<char>(0xE0 | c >> 12);
      bytes[n++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
      bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes[n++] = static_cast<char>(0xF0 | c >> 18);
      bytes[n++] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
      bytes[n++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
      bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    // The count is needed because the first character is U+0000, at which a C string would end.
    utf8.append(bytes, n);
  }
  // Proves the text built by hand is valid first, so that a failure below points at the conversion
  // and not at the input.
  ASSERT_EQ(Utf8Prefix(utf8), utf8.size());
  for (const TextEncoding encoding : {kLe, kBe}) {
    Utf16Fault::Kind kind = Utf16Fault::Kind::kNone;
    EXPECT_EQ(Decoded(Encoded(utf8, encoding), encoding, kind), utf8);
    EXPECT_EQ(kind, Utf16Fault::Kind::kNone);
  }
}

TEST(EncodeUtf16, WritesBytesThatAreNoUtf8AsReplacementCharacters) {
  // The literal is split after "\0" because "\01" would be a single octal escape. The s suffix
  // covers the joined literal and keeps its NUL bytes.
  EXPECT_EQ(Encoded("1,\xE7\x8E\x8B", kBe),
            "\0"
            "1\0,\x73\x8B"s);
  EXPECT_EQ(Encoded("\xCD\xF5"
                    "1",
                    kLe),
            "\xFD\xFF\xFD\xFF"
            "1\0"s);
  // A character cut short gives one U+FFFD for each of its bytes, three here, not one for the
  // whole.
  EXPECT_EQ(Encoded("\xF0\x9F\x98", kLe), "\xFD\xFF\xFD\xFF\xFD\xFF"s);
}

TEST(Utf8Prefix, EndsAtTheFirstByteThatIsNoUtf8) {
  // The prefix counts bytes and ends between characters. The refused forms have the right bit
  // pattern but a forbidden value: C0 AF would be 0x2F, ED A0 80 would be 0xD800, and F4 90 80 80
  // would be 0x110000, one past the last code point.
  const struct {
    std::string text;
    std::size_t prefix;
  } cases[] = {
      {"1,2\n", 4},
      {"1,\xCD\xF5", 2},                 // GBK
      {"0123456789abcdef0123\xFF", 20},  // after a run of sixteen
      {"\xE7\x8E\x8B\xE7\x8E", 3},       // a character cut short
      {"\xC0\xAF", 0},                   // an overlong "/"
      {"\xED\xA0\x80", 0},               // a surrogate
      {"\xF4\x90\x80\x80", 0},           // beyond U+10FFFF
      {"\xF0\x9F\x98\x80", 4},
      {"", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8Prefix(c.text), c.prefix) << testing::PrintToString(c.text);
}

TEST(FindRefusedNul, RefusesTheNulsThatTrimmingWouldDropOrThatComeInPairs) {
  // `refused` is the offset of the first NUL refused, not of the first NUL. In "1,2" as UTF-16 LE
  // with a bare "\n", the NULs at 1 and 3 stand alone inside the line and pass; the one at 5 ends
  // the line and is refused.
  const struct {
    std::string text;
    std::size_t refused;
  } cases[] = {
      {"a\0b\n"s, std::string::npos},  // a byte of its field
      {"1,2\na\0b,3\n"s, std::string::npos},
      {"a\0b\0c"s, std::string::npos},
      {Utf16("1,2", kLe) + "\n", 5},  // UTF-16 LE without its mark
      {Utf16("1,2", kBe) + "\n", 0},  // and BE
      {"1\n\0\0"s, 2},
      {"a\0\0b"s, 1},
      {"1\n2 \0\r\n"s, 4},   // among blanks at the end of a line
      {"1\n \t\0 5\n"s, 4},  // and at its start
      {"\0"s, 0},
      {"a\0"s, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindRefusedNul(c.text), c.refused) << testing::PrintToString(c.text);
  }
}

// Cut into chunks of every small size, a UTF-16 input gives its text back, each chunk but the
// last ending with a LF code unit, however the reads fall.
TEST(ChunkReader, CutsUtf16AfterLfCodeUnitsOnly) {
  // The units are "1", LF, U+0A0A, LF, a surrogate pair, LF, U+010A, "2", LF, LF. U+0A0A and
  // U+010A hold 0A bytes where no cut may fall.
  const std::string text =
      "1\0\n\0\x0A\x0A\n\0\x3D\xD8\x00\xDE\n\0\n\x01"
      "2\0\n\0\n\0"s;
  const std::string input = "\xFF\xFE" + text;
  // The sizes run from 1 byte, less than the mark or one code unit, to 25, one more than the 24
  // bytes of input.
  for (std::size_t size = 1; size <= input.size() + 1; ++size) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::tmpfile(), &std::fclose);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(std::fwrite(input.data(), 1, input.size(), stream.get()), input.size());
    // Besides going back to the start, this is the positioning call that C requires between
    // writing a stream and reading it.
    std::rewind(stream.get());
    ChunkReader reader(stream.get(), 0, size, Marks::kUtf8AndUtf16);
    Chunk chunk;
    std::string read;
    std::vector<std::string> chunks;
    while (reader.Next(chunk)) {
      EXPECT_EQ(chunk.encoding, kLe);
      // Stored as a copy, since the same chunk is filled again by the next call of Next.
      chunks.emplace_back(chunk.Text());
      read += chunk.Text();
    }
    EXPECT_EQ(read, text) << "size " << size;
    for (std::size_t i = 0; i + 1 < chunks.size(); ++i) {
      EXPECT_EQ(EndOfLastLine(chunks[i], kLe), chunks[i].size()) << "size " << size;
    }
  }
}

// A computer that writes each line as its output, with a note after every line that holds "?".
class EchoComputer : public ChunkComputer {
 public:
  std::unique_ptr<ChunkComputer> Copy() const override { return std::make_unique<EchoComputer>(); }
  void Compute(Chunk& chunk) override {
    chunk.ClearResults();
    chunk.output.assign(chunk.Text());
    chunk.output_length = chunk.output.size();
    for (std::size_t at = 0; at < chunk.output_length;) {
      // Relies on every line ending with LF: `end` is the offset just past it, which is both the
      // place of the note and the start of the next line.
      const std::size_t end = chunk.output.find('\n', at) + 1;
      ++chunk.lines;
      if (chunk.output.substr(at, end - at).find('?') != std::string::npos) {
        chunk.notes.Add(end, chunk.lines, "why");
      }
      at = end;
    }
  }
  std::string Preamble(const Chunk& first) const override {
    // Taking a character from the text lets the tests see that the preamble was built from the
    // decoded first chunk.
    return "head " + std::string(first.Text().substr(0, 1)) + "\n";
  }
};

Chunk Utf16Chunk(std::string_view ascii, TextEncoding encoding) {
  Chunk chunk;
  chunk.storage = Utf16(ascii, encoding);
  chunk.length = chunk.storage.size();
  chunk.encoding = encoding;
  // With append on, this field and not `encoding` decides how the output is written; they differ
  // only for a later input.
  chunk.first_encoding = encoding;
  chunk.starts_input = true;
  return chunk;
}

TEST(TextComputer, NotesStayAfterTheirLinesInTheUtf16Output) {
  for (const TextEncoding encoding : {kLe, kBe}) {
    TextComputer computer(std::make_unique<EchoComputer>(), true);
    Chunk chunk = Utf16Chunk("ab\nc?\nd\ne?\n", encoding);
    computer.Compute(chunk);
    EXPECT_EQ(chunk.Output(), Utf16("ab\nc?\nd\ne?\n", encoding));
    ASSERT_EQ(chunk.notes.size(), 2U);
    // EchoComputer places the notes at 6 and 11 in the UTF-8 text. Each character before them is
    // ASCII and takes two bytes in UTF-16, hence 12 and 22.
    EXPECT_EQ(chunk.notes[0].output_offset, 12U);
    EXPECT_EQ(chunk.notes[1].output_offset, 22U);
    // The byte order mark comes with the preamble, once, and is not part of the chunk's output.
    EXPECT_EQ(computer.Preamble(chunk),
              std::string(MarkOf(encoding)) + Utf16("head a\n", encoding));
  }
}

TEST(TextComputer, WithoutAppendTheOutputIsUtf8) {
  TextComputer computer(std::make_unique<EchoComputer>(), false);
  Chunk chunk = Utf16Chunk("ab\nc?\n", kBe);
  computer.Compute(chunk);
  EXPECT_EQ(chunk.Output(), "ab\nc?\n");
  EXPECT_EQ(chunk.notes.at(0).output_offset, 6U);
  EXPECT_EQ(computer.Preamble(chunk), "head a\n");
}

TEST(TextComputer, ComputesTheLinesBeforeARefusedOneAndStops) {
  // The line that holds the fault is refused whole, even where its start could be decoded: the "2"
  // before the odd byte is not computed. The last case shows that U+0000 in decoded UTF-16 gets
  // the same message as NUL bytes in plain text.
  const struct {
    std::string text;
    TextEncoding encoding;
    std::string output;
    std::size_t line;
    std::string why;
  } cases[] = {
      {Utf16("1\n2\n", kLe) + "\x00\xD8"s + Utf16("\n3\n", kLe), kLe, "1\n2\n", 3,
       "not UTF-16 text: a lone surrogate 0xD800"},
      {Utf16("1\n2", kBe) + "3", kBe, "1\n", 2,
       "not UTF-16 text: it ends in the middle of a character (an odd number of bytes)"},
      {"1\n2\0\n3\n"s, TextEncoding::kBytes, "1\n", 2,
       "NUL bytes: not text, or UTF-16 text saved without its byte order mark"},
      {Utf16("1\n", kLe) + "\0\0"s + Utf16("\n", kLe), kLe, "1\n", 2,
       "NUL bytes: not text, or UTF-16 text saved without its byte order mark"},
  };
  for (const auto& c : cases) {
    TextComputer computer(std::make_unique<EchoComputer>(), false);
    Chunk chunk;
    chunk.storage = c.text;
    chunk.length = c.text.size();
    chunk.encoding = c.encoding;
    computer.Compute(chunk);
    EXPECT_EQ(chunk.Output(), c.output) << c.why;
    EXPECT_TRUE(chunk.stopped) << c.why;
    ASSERT_EQ(chunk.notes.size(), 1U) << c.why;
    EXPECT_EQ(chunk.notes[0].line, c.line) << c.why;
    EXPECT_EQ(chunk.notes[0].message, c.why);
  }
}

TEST(TextComputer, ARefusedFirstLineLeavesNoPreamble) {
  TextComputer computer(std::make_unique<EchoComputer>(), true);
  Chunk chunk = Utf16Chunk("1\n", kLe);
  chunk.storage = "\x00\xDC"s + chunk.storage;
  // The length is kept apart from the storage, so it must be set again after two bytes are put in
  // front.
  chunk.length = chunk.storage.size();
  computer.Compute(chunk);
  EXPECT_TRUE(chunk.stopped);
  EXPECT_EQ(chunk.Output(), "");
  // Nothing was computed, so not even the byte order mark is written, although append is on.
  EXPECT_EQ(computer.Preamble(chunk), "");
}

// A later input's lines join the output of the first in its encoding, UTF-8 or not.
TEST(TextComputer, WritesEveryInputInTheFirstInputsEncoding) {
  TextComputer computer(std::make_unique<EchoComputer>(), true);
  Chunk le = Utf16Chunk("1\n", kLe);
  le.first_encoding = kBe;
  computer.Compute(le);
  EXPECT_EQ(le.Output(), Utf16("1\n", kBe));

  Chunk bytes;
  bytes.storage = "2\n\xCA\xFD\n";
  bytes.length = bytes.storage.size();
  bytes.first_encoding = kLe;
  computer.Compute(bytes);
  EXPECT_EQ(bytes.Output(), Utf16("2\n", kLe));
  ASSERT_EQ(bytes.notes.size(), 1U);
  EXPECT_EQ(bytes.notes[0].line, 2U);
  EXPECT_EQ(bytes.notes[0].message,
            "not UTF-8 text, which the UTF-16 output of the first input cannot hold");
}

}  // namespace
}  // namespace batchcalc::cli
