/*
 * Converts text between UTF-8 and UTF-16 with two system calls per string: the first, given no
 * buffer, returns the length needed, and the second fills a string of that length. Input sizes
 * pass through CheckedLength first, and both results pass through Checked.
 */
#include "wide/wide_text.h"

#include <windows.h>

#include <limits>
#include <stdexcept>
#include <system_error>

namespace batchcalc::wide {

namespace {

// The system takes lengths as int: a larger size would be cut to a wrong or negative number.
int CheckedLength(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::length_error("text too long to convert");
  }
  return static_cast<int>(size);
}

// Both conversion functions give 0 for a failure, and the reason in GetLastError.
int Checked(int length) {
  if (length == 0) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "cannot convert text between UTF-8 and UTF-16");
  }
  return length;
}

}  // namespace

std::wstring ToWide(std::string_view utf8) {
  // A length of 0 is an error to the system, so empty text would make Checked throw.
  if (utf8.empty()) return {};
  const int in_length = CheckedLength(utf8.size());
  const int length = Checked(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in_length, nullptr, 0));
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  Checked(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in_length, wide.data(), length));
  return wide;
}

std::string ToUtf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int in_length = CheckedLength(utf16.size());
  const int length = Checked(
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in_length, nullptr, 0, nullptr, nullptr));
  std::string utf8(static_cast<std::size_t>(length), '\0');
  Checked(WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in_length, utf8.data(), length, nullptr,
                              nullptr));
  return utf8;
}

}  // namespace batchcalc::wide
