#include "cli/chunk.h"

#include <cerrno>
#include <system_error>

#include "batch/full_stop.h"
#include "calc/errors.h"
#include "cli/input.h"

namespace batchcalc::cli {

namespace {

// One library search per line, where a count byte by byte costs several times as much.
std::size_t CountLineBreaks(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

ChunkReader::ChunkReader(std::FILE* stream, std::size_t input, std::size_t size)
    : stream_(stream), input_(input), size_(size) {}

void ChunkReader::ReadBlock(std::string& text) {
  const std::size_t old_size = text.size();
  text.resize(old_size + size_);
  errno = 0;
  const std::size_t got = std::fread(text.data() + old_size, 1, size_, stream_);
  text.resize(old_size + got);
  if (std::ferror(stream_)) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category());
  }
  if (got == 0) at_end_ = true;
}

bool ChunkReader::Next(Chunk& chunk) {
  chunk.text.swap(carried_);
  carried_.clear();
  std::size_t searched = chunk.text.size();
  // Read until the chunk holds at least one whole line, or the stream ends.
  while (!at_end_ && chunk.text.find('\n', searched) == std::string::npos) {
    searched = chunk.text.size();
    ReadBlock(chunk.text);
  }
  if (at_start_ && chunk.text.starts_with(kByteOrderMark))
    chunk.text.erase(0, kByteOrderMark.size());
  at_start_ = false;
  if (chunk.text.empty()) return false;

  const std::size_t last_newline = chunk.text.rfind('\n');
  if (!at_end_ && last_newline + 1 < chunk.text.size()) {
    carried_.assign(chunk.text, last_newline + 1);
    chunk.text.resize(last_newline + 1);
  }
  chunk.input = input_;
  chunk.first_line = next_line_;
  next_line_ += CountLineBreaks(chunk.text);
  return true;
}

void ComputeChunk(BatchRun& run, bool verbose, Chunk& chunk) {
  chunk.output.clear();
  chunk.notes.clear();
  chunk.stopped = false;
  chunk.failure = nullptr;
  const std::string_view text = chunk.text;
  std::size_t line = chunk.first_line;
  for (std::size_t start = 0; start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::size_t kept = chunk.output.size();
    try {
      const BatchRun::Row row = run.ComputeLine(text.substr(start, end - start), chunk.output);
      if (row != BatchRun::Row::kBlank) chunk.output += '\n';
      if (row == BatchRun::Row::kError && verbose) {
        chunk.notes.push_back({chunk.output.size(), line, run.LastError()});
      }
    } catch (const CalcError& error) {
      chunk.notes.push_back({chunk.output.size(), line, WithFullStop(error.what())});
      chunk.stopped = true;
      return;
    } catch (...) {
      // Out of memory, maybe halfway through the line's text or before its note: the lines
      // before it are still written, whole and each with its note.
      chunk.output.resize(kept);
      chunk.failure = std::current_exception();
      return;
    }
    start = end + 1;
  }
}

}  // namespace batchcalc::cli
