// batchcalc's input path on arbitrary bytes (invalid UTF-8, NUL bytes, CR-only line ends): lines
// read in blocks from a stream and computed one at a time, against RunBatch on the same lines.
//
// Input: a padding byte (none, "\n", " " or "\r"), a two-byte padding length in pairs, the formula
// up to the first "\n", then the data. The padding moves the data across the reader's block
// boundaries without making the input itself large.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "calc/number_reading.h"
#include "calc/number_text.h"
#include "cli/line_reader.h"
#include "tests/fuzz/fuzz_checks.h"

namespace batchcalc::fuzz {
namespace {

struct Input {
  std::string formula;
  std::string data;
};

bool Decode(std::string_view bytes, Input& input) {
  constexpr std::size_t kHeaderSize = 3;
  if (bytes.size() < kHeaderSize) return false;
  constexpr char kPadding[] = {'\0', '\n', ' ', '\r'};
  const char padding = kPadding[static_cast<unsigned char>(bytes[0]) % 4];
  const std::size_t pairs =
      static_cast<unsigned char>(bytes[1]) | (static_cast<std::size_t>(bytes[2] & 0xFF) << 8);
  bytes.remove_prefix(kHeaderSize);
  const std::size_t newline = bytes.find('\n');
  if (newline == std::string_view::npos) return false;
  input.formula = bytes.substr(0, newline);
  if (padding != '\0') input.data.assign(2 * pairs, padding);
  input.data += bytes.substr(newline + 1);
  return true;
}

// The lines as the reader should cut them: at every "\n", the last line needing none.
std::vector<std::string> CutLines(const std::string& data) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = data.find('\n'); at != std::string::npos; at = data.find('\n', start)) {
    lines.push_back(data.substr(start, at - start));
    start = at + 1;
  }
  if (start < data.size()) lines.push_back(data.substr(start));
  return lines;
}

bool IsBlank(std::string_view line) {
  for (const char c : line) {
    if (static_cast<unsigned char>(c) > 0x20) return false;
  }
  return true;
}

struct Run {
  std::vector<std::string> lines_read;
  std::vector<std::string> output;
  std::string error;  // the message that ended the run, if one did
};

// What batchcalc does with one input: read line by line, compute each, stop at a bad field.
Run RunLikeTheTool(const Input& input) {
  Run run;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(
      fmemopen(const_cast<char*>(input.data.data()), input.data.size(), "rb"), &std::fclose);
  Require(stream != nullptr, "stream opens");
  cli::LineReader reader(stream.get());
  BatchRun batch(input.formula);
  std::string_view line;
  std::string result;
  while (reader.Next(line)) {
    run.lines_read.emplace_back(line);
    result.clear();
    try {
      if (batch.ComputeLine(line, result) != BatchRun::Row::kBlank) run.output.push_back(result);
    } catch (const CalcError& error) {
      run.error = error.what();
      break;
    }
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

}  // namespace
}  // namespace batchcalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace batchcalc;
  using namespace batchcalc::fuzz;
  Input input;
  if (!Decode(std::string_view(reinterpret_cast<const char*>(data), size), input)) return 0;
  const fuzz::Run run = RunLikeTheTool(input);
  const std::vector<std::string> lines = CutLines(input.data);

  // No byte is lost or invented between the stream and the lines, up to where the run stopped.
  Require(run.lines_read.size() <= lines.size(), "no extra lines");
  for (std::size_t i = 0; i < run.lines_read.size(); ++i) {
    Require(run.lines_read[i] == lines[i], "line read as written", lines[i]);
  }
  Require(!run.error.empty() || run.lines_read.size() == lines.size(), "every line read");

  // One output line per non-blank line read; the line that ended the run gives none.
  std::size_t rows = 0;
  for (std::size_t i = 0; i < run.lines_read.size(); ++i) {
    const bool ended_here = !run.error.empty() && i + 1 == run.lines_read.size();
    if (!ended_here && !IsBlank(run.lines_read[i])) ++rows;
  }
  Require(run.output.size() == rows, "one output line per row");
  for (const std::string& line : run.output) RequireReadableResult(line);

  // RunBatch on the same lines writes the same lines and stops with the same message.
  std::vector<std::string> output;
  std::string error;
  try {
    RunBatch(lines, input.formula, output);
  } catch (const CalcError& failure) {
    error = failure.what();
  }
  Require(output == run.output, "RunBatch writes the same lines");
  Require(error == run.error, "RunBatch stops with the same message", error);
  return 0;
}
