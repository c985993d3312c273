#include "cli/message.h"

#include <cstdio>

#include "cli/standard_stream.h"

namespace batchcalc::cli {

void Message(std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) WriteStandard(stderr, piece);
  WriteStandard(stderr, "\n");
  // Windows' C library buffers a redirected stderr: a note must reach the file before the lines
  // after it, also when both streams go to one file.
  std::fflush(stderr);
}

}  // namespace batchcalc::cli
