#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "cli/input.h"
#include "wide/wide_text.h"

namespace batchcalc::cli {

// The C library's narrow functions would take the name in the ANSI code page. It refuses a folder
// as "Permission denied", which the folder's attributes tell from a file the user may not read.
std::FILE* OpenForReading(const std::string& name) {
  const std::wstring wide_name = wide::ToWide(name);
  std::FILE* const file = _wfopen(wide_name.c_str(), L"rb");
  if (file == nullptr && errno == EACCES) {
    const DWORD attributes = GetFileAttributesW(wide_name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      errno = EISDIR;
    }
  }
  return file;
}

}  // namespace batchcalc::cli
