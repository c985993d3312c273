#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "cli/standard_stream.h"
#include "wide/wide_text.h"

namespace batchcalc::cli {

namespace {

// A console takes UTF-16 text; the bytes written to it with WriteFile would be read in its code
// page, 936 on a Chinese system, and changing that code page would outlast the tool.
HANDLE ConsoleOf(std::FILE* stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

bool WriteStandard(std::FILE* stream, std::string_view text) {
  const HANDLE console = ConsoleOf(stream);
  if (console == nullptr) return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  if (std::fflush(stream) != 0) return false;
  const std::wstring wide_text = wide::ToWide(text);
  // In pieces the console takes at once, never between the halves of a surrogate pair.
  constexpr std::size_t kPiece = 1 << 14;
  for (std::size_t written = 0; written < wide_text.size();) {
    std::size_t piece = std::min(wide_text.size() - written, kPiece);
    if (piece == kPiece && IS_HIGH_SURROGATE(wide_text[written + piece - 1])) --piece;
    DWORD now = 0;
    if (!WriteConsoleW(console, wide_text.data() + written, static_cast<DWORD>(piece), &now,
                       nullptr) ||
        now == 0) {
      errno = EIO;
      return false;
    }
    written += now;
  }
  return true;
}

bool WriteStandard(std::FILE* stream, std::string_view first, std::string_view second) {
  return WriteStandard(stream, first) && WriteStandard(stream, second);
}

}  // namespace batchcalc::cli
