#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace batchcalc::cli {

// How an input's text is written. Rows are computed in UTF-8 whatever it is; bytes without a
// UTF-16 mark are taken as they are (UTF-8, GBK, GB18030: one byte is one byte of the row).
enum class TextEncoding { kBytes, kUtf16Le, kUtf16Be };

inline constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The encoding that a text's first bytes name: a UTF-16 mark, or none. "\xFF\xFE1" -> kUtf16Le;
// "\xFE\xFF" -> kUtf16Be; "12" and "\xFF" -> kBytes.
TextEncoding EncodingOfMark(std::string_view first_bytes);

// The mark that begins a text in `encoding`, empty for kBytes.
std::string_view MarkOf(TextEncoding encoding);

// Where the last whole line of `text` ends: just after its last LF, a code unit U+000A of two
// bytes at an even place in UTF-16; npos without one. ("1\n2", kBytes) -> 2;
// ("1\0\n\0" "2\0", kUtf16Le) -> 4; ("\n\x01", kUtf16Le) -> npos (U+010A).
std::size_t EndOfLastLine(std::string_view text, TextEncoding encoding);

// Why a text cannot be read as UTF-16.
struct Utf16Fault {
  enum class Kind { kNone, kLoneSurrogate, kOddByte };
  Kind kind = Kind::kNone;
  char16_t unit = 0;  // the lone surrogate
};

// The converters write at `out[length]` on, growing `out` as needed but never shrinking it or
// clearing what lies after `length`: a chunk's buffers are reused, and clearing them would cost
// as much as the conversion. They add what they wrote to `length`.

// Writes the UTF-8 form of the UTF-16 `text` (no mark). At a lone surrogate or an odd last byte
// it stops, having written the characters before it, and says which.
// ("1\0,\0\x3D\xD8\x00\xDE", kUtf16Le) -> "1,\xF0\x9F\x98\x80" (U+1F600).
Utf16Fault DecodeUtf16(std::string_view text, TextEncoding encoding, std::string& out,
                       std::size_t& length);

// Writes the UTF-16 form of the UTF-8 `text`, each byte that is no part of a UTF-8 character as
// U+FFFD. ("1,\xE7\x8E\x8B", kUtf16Be) -> "\0" "1\0,\x73\x8B" (U+738B).
void EncodeUtf16(std::string_view text, TextEncoding encoding, std::string& out,
                 std::size_t& length);

// How many bytes at the start of `text` are UTF-8: all of them for UTF-8 text; ("1,\xCD\xF5")
// -> 2 (GBK).
std::size_t Utf8Prefix(std::string_view text);

// Where the first NUL byte of `text` lies that shows it is no text of one byte per character
// (UTF-16 saved without its mark, or a binary file), npos when none does: a NUL next to another,
// or one with only blanks (U+0000..U+0020) between it and the start or the end of its line, which
// the row's trimming would drop unseen. A NUL between other bytes is a byte of its field, which
// is then no number and says so. ("a\0b\n") -> npos; ("1\0,\0" "2\0\n") -> 5; ("1\n\0\0") -> 2.
std::size_t FindRefusedNul(std::string_view text);

}  // namespace batchcalc::cli
