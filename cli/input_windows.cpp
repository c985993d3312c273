#include <cstdio>
#include <string>

#include "cli/input.h"
#include "wide/wide_text.h"

namespace batchcalc::cli {

// The C library's narrow functions would take the name in the ANSI code page.
std::FILE* OpenForReading(const std::string& name) {
  return _wfopen(wide::ToWide(name).c_str(), L"rb");
}

}  // namespace batchcalc::cli
