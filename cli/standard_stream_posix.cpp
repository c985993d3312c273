/*
 * Writes one text through the stream's buffer, but two texts straight to its descriptor, past that
 * buffer. The second way repeats until both are out, since one call may take only a part.
 */
#include <sys/uio.h>

#include <array>
#include <cerrno>

#include "cli/standard_stream.h"

namespace batchcalc::cli {

bool WriteStandard(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool WriteStandard(std::FILE* stream, std::string_view first, std::string_view second) {
  // What the stream holds goes first.
  if (std::fflush(stream) != 0) return false;
  std::array<std::string_view, 2> pieces{first, second};
  std::size_t next = 0;
  while (next < pieces.size()) {
    std::array<iovec, 2> vectors{};
    std::size_t count = 0;
    for (std::size_t i = next; i < pieces.size(); ++i) {
      vectors[count++] = {const_cast<char*>(pieces[i].data()), pieces[i].size()};
    }
    const ssize_t written = writev(fileno(stream), vectors.data(), static_cast<int>(count));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // Nothing written and no error: the same as a full disk would say.
      if (written == 0) errno = ENOSPC;
      return false;
    }
    // With pieces of 5 and 10 bytes and 7 written, the first is passed over, the second loses its
    // first 2 bytes, and the next round sends the other 8.
    auto left = static_cast<std::size_t>(written);
    while (next < pieces.size() && left >= pieces[next].size()) left -= pieces[next++].size();
    if (next < pieces.size()) pieces[next].remove_prefix(left);
  }
  return true;
}

}  // namespace batchcalc::cli
