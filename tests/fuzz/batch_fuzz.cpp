// batchcalc's input path on arbitrary bytes (invalid UTF-8, NUL bytes, CR-only line ends): a
// stream cut into chunks of whole lines and computed chunk by chunk, against RunBatch on the same
// lines.
//
// Input: one byte that sets the chunk size (1 to 256 bytes, so lines cross chunk and block
// boundaries all the time), the formula up to the first "\n", then the data.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/full_stop.h"
#include "calc/errors.h"
#include "calc/number_reading.h"
#include "calc/number_text.h"
#include "cli/chunk.h"
#include "tests/fuzz/fuzz_checks.h"

namespace batchcalc::fuzz {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Input {
  std::size_t chunk_size = 0;
  std::string formula;
  std::string data;
};

bool Decode(std::string_view bytes, Input& input) {
  if (bytes.empty()) return false;
  input.chunk_size = 1 + static_cast<unsigned char>(bytes[0]);
  bytes.remove_prefix(1);
  const std::size_t newline = bytes.find('\n');
  if (newline == std::string_view::npos) return false;
  input.formula = bytes.substr(0, newline);
  input.data = bytes.substr(newline + 1);
  return true;
}

// The lines as the tool should cut them: at every "\n", the last line needing none, a leading
// byte order mark dropped.
std::vector<std::string> CutLines(std::string_view data) {
  if (data.starts_with(kByteOrderMark)) data.remove_prefix(kByteOrderMark.size());
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = data.find('\n'); at != std::string::npos; at = data.find('\n', start)) {
    lines.emplace_back(data.substr(start, at - start));
    start = at + 1;
  }
  if (start < data.size()) lines.emplace_back(data.substr(start));
  return lines;
}

bool IsBlank(std::string_view line) {
  for (const char c : line) {
    if (static_cast<unsigned char>(c) > 0x20) return false;
  }
  return true;
}

// A note as the run keeps it, its place and line counted from the start of the input.
struct Note {
  std::size_t output_offset;
  std::size_t line;
  std::string message;
};

struct Run {
  std::string text_read;  // every chunk's text, in order
  std::string output;
  std::vector<Note> notes;
  bool stopped = false;
};

// What batchcalc does with one input, on one thread: read chunks, compute each, write its output,
// stop after a chunk that met a field that cannot be read.
Run RunLikeTheTool(const Input& input) {
  Run run;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(
      fmemopen(const_cast<char*>(input.data.data()), input.data.size(), "rb"), &std::fclose);
  Require(stream != nullptr, "stream opens");
  cli::ChunkReader reader(stream.get(), 0, input.chunk_size);
  BatchRun batch(input.formula);
  std::size_t lines_before = 0;
  cli::Chunk chunk;
  while (!run.stopped && reader.Next(chunk)) {
    const std::string_view text = chunk.Text();
    Require(!text.empty(), "a chunk holds a line");
    run.text_read += text;
    cli::ComputeChunk(batch, true, chunk);
    const std::size_t breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (!chunk.stopped) {
      Require(chunk.lines == breaks + (text.back() == '\n' ? 0 : 1), "every line is counted");
    }
    for (const cli::ChunkNotes::Note note : chunk.notes) {
      Require(note.line >= 1 && note.line <= chunk.lines, "a note names a line of its chunk");
      run.notes.push_back({run.output.size() + note.output_offset, lines_before + note.line,
                           std::string(note.message)});
    }
    lines_before += breaks;
    run.output += chunk.Output();
    run.stopped = chunk.stopped;
  }
  return run;
}

void RequireReadableResult(const std::string& line) {
  if (line == kErrorLine) return;
  double value = 0;
  try {
    value = ReadNumber(line);
  } catch (const CalcError&) {
    Require(false, "result line reads as a number", line);
  }
  Require(FormatNumber(value) == line, "result line is a text form", line);
}

std::vector<std::string> OutputLines(const std::string& output) {
  Require(output.empty() || output.back() == '\n', "every output line ends with a line break");
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = output.find('\n'); at != std::string::npos; at = output.find('\n', start)) {
    lines.push_back(output.substr(start, at - start));
    start = at + 1;
  }
  return lines;
}

}  // namespace
}  // namespace batchcalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace batchcalc;
  using namespace batchcalc::fuzz;
  Input input;
  if (!Decode(std::string_view(reinterpret_cast<const char*>(data), size), input)) return 0;
  const fuzz::Run run = RunLikeTheTool(input);
  const std::vector<std::string> lines = CutLines(input.data);
  const std::vector<std::string> output = OutputLines(run.output);

  // No byte is lost or invented between the stream and the chunks, unless the run stopped early.
  std::string_view data_text = input.data;
  if (data_text.starts_with(kByteOrderMark)) data_text.remove_prefix(kByteOrderMark.size());
  Require(run.stopped ? data_text.starts_with(run.text_read) : data_text == run.text_read,
          "chunks hold the input as written");

  // RunBatch on the same lines writes the same lines and stops with the same message.
  std::vector<std::string> expected;
  std::string error;
  try {
    RunBatch(lines, input.formula, expected);
  } catch (const ConversionError& failure) {
    // The tool quotes at most the first bytes of a long field.
    error = WithFullStop(failure.ShortMessage());
  } catch (const CalcError& failure) {
    error = WithFullStop(failure.what());
  }
  Require(output == expected, "RunBatch writes the same lines");
  Require(run.stopped == !error.empty(), "both stop, or neither", error);
  if (run.stopped) Require(run.notes.back().message == error, "the same message", error);

  // One output line per non-blank line before the one that stopped the run, and a note for every
  // "error" line with the line's place.
  const std::size_t last = run.stopped ? run.notes.back().line - 1 : lines.size();
  std::size_t rows = 0;
  for (std::size_t i = 0; i < last && i < lines.size(); ++i) rows += IsBlank(lines[i]) ? 0 : 1;
  Require(output.size() == rows, "one output line per row");
  std::size_t errors = 0;
  for (const std::string& line : output) {
    RequireReadableResult(line);
    errors += line == kErrorLine ? 1 : 0;
  }
  Require(run.notes.size() == errors + (run.stopped ? 1 : 0), "a note for every error line");
  for (const Note& note : run.notes) {
    Require(note.line >= 1 && note.line <= lines.size(), "a note names a line of the input");
  }
  return 0;
}
