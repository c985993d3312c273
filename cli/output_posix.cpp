#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "cli/output.h"

namespace batchcalc::cli {

namespace {

class PlacedFile : public PlacedOutput {
 public:
  explicit PlacedFile(int descriptor) : descriptor_(descriptor) {}

  std::uint64_t Offset() const override {
    return static_cast<std::uint64_t>(lseek(descriptor_, 0, SEEK_CUR));
  }

  int WriteAt(std::string_view text, std::uint64_t offset, std::size_t& written) const override {
    written = 0;
    while (written < text.size()) {
      const ssize_t count = pwrite(descriptor_, text.data() + written, text.size() - written,
                                   static_cast<off_t>(offset + written));
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return errno;
      // No byte written and no error: the same as a full disk would say.
      if (count == 0) return ENOSPC;
      written += static_cast<std::size_t>(count);
    }
    return 0;
  }

  void EndAt(std::uint64_t end) const override {
    // Failing, the file keeps the bytes after `end`, which the write error's message explains.
    if (ftruncate(descriptor_, static_cast<off_t>(end)) != 0) return;
    GoOnFrom(end);
  }

  void GoOnFrom(std::uint64_t offset) const override {
    lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET);
  }

 private:
  int descriptor_;
};

}  // namespace

std::unique_ptr<const PlacedOutput> PlacedOutput::OfStandardOutput() {
  struct stat status {};
  if (fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  // Appending writes every byte at the end, wherever it was meant to go.
  if (flags < 0 || (flags & O_APPEND) != 0) return nullptr;
  if (lseek(STDOUT_FILENO, 0, SEEK_CUR) < 0) return nullptr;
  return std::make_unique<PlacedFile>(STDOUT_FILENO);
}

}  // namespace batchcalc::cli
