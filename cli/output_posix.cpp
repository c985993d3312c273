#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "cli/output.h"

namespace batchcalc::cli {

namespace {

class PlacedFile : public PlacedOutput {
 public:
  // As many pieces as one call takes everywhere (IOV_MAX is at least 16), without allocating.
  static constexpr std::size_t kPiecesAtOnce = 16;

  explicit PlacedFile(int descriptor) : descriptor_(descriptor) {}

  std::uint64_t Offset() const override {
    return static_cast<std::uint64_t>(lseek(descriptor_, 0, SEEK_CUR));
  }

  int WriteAt(std::span<const std::string_view> texts, std::uint64_t offset,
              std::size_t& written) const override {
    written = 0;
    while (!texts.empty()) {
      std::array<iovec, kPiecesAtOnce> pieces{};
      const std::size_t count = std::min(texts.size(), pieces.size());
      for (std::size_t i = 0; i < count; ++i) {
        pieces[i] = {const_cast<char*>(texts[i].data()), texts[i].size()};
      }
      if (const int error = WriteAll(std::span(pieces).first(count), offset, written)) return error;
      texts = texts.subspan(count);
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
  // Writes every byte of `pieces`, which it uses up, at `offset` + `written` on, adding to
  // `written`.
  int WriteAll(std::span<iovec> pieces, std::uint64_t offset, std::size_t& written) const {
    while (!pieces.empty()) {
      if (pieces.front().iov_len == 0) {
        pieces = pieces.subspan(1);
        continue;
      }
      const ssize_t wrote = pwritev(descriptor_, pieces.data(), static_cast<int>(pieces.size()),
                                    static_cast<off_t>(offset + written));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) return errno;
      // No byte written and no error: the same as a full disk would say.
      if (wrote == 0) return ENOSPC;
      written += static_cast<std::size_t>(wrote);
      // A write may end inside a piece: the rest of it goes first in the next.
      for (auto left = static_cast<std::size_t>(wrote); left > 0; pieces = pieces.subspan(1)) {
        const std::size_t taken = std::min(left, pieces.front().iov_len);
        pieces.front().iov_base = static_cast<char*>(pieces.front().iov_base) + taken;
        pieces.front().iov_len -= taken;
        left -= taken;
        if (pieces.front().iov_len > 0) break;
      }
    }
    return 0;
  }

  int descriptor_;
};

}  // namespace

StandardPlaces WhereStandardStreamsGo() {
  struct stat output {};
  struct stat error {};
  if (fstat(STDOUT_FILENO, &output) != 0 || fstat(STDERR_FILENO, &error) != 0) {
    return StandardPlaces::kUnknown;
  }
  const bool one = output.st_dev == error.st_dev && output.st_ino == error.st_ino;
  return one ? StandardPlaces::kOne : StandardPlaces::kApart;
}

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
