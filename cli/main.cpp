#include "cli/main.h"

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chunk.h"
#include "cli/chunk_pipeline.h"
#include "cli/cores.h"
#include "cli/formula_file.h"
#include "cli/input.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/sheet.h"
#include "cli/standard_stream.h"
#include "cli/text_computer.h"

namespace batchcalc::cli {

namespace {

// One line on standard error, written piece by piece: memory may have run out.
void Message(std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) WriteStandard(stderr, piece);
  WriteStandard(stderr, "\n");
  // Windows' C library buffers a redirected stderr: a note must reach the file before the lines
  // after it, also when both streams go to one file.
  std::fflush(stderr);
}

// Exit statuses. Whatever ends a run, the lines computed before it are written.
constexpr int kSuccess = 0;
constexpr int kFieldError = 1;  // a field could not be read, or with -k its row gave "error"
constexpr int kFailure = 2;  // a usage error, a file that cannot be read, a write error, no memory

// The rows of every input, computed in chunks on all cores and written in their order.
class Runner {
 public:
  Runner(const Options& options, std::unique_ptr<const ChunkComputer> computer, Output& output)
      : options_(options),
        output_(output),
        placed_file_(PlacedOutput::OfStandardOutput()),
        pipeline_(std::move(computer), UsableCores()) {
    for (const std::string& name : options.files) names_.push_back(Input::DisplayName(name));
  }

  // Runs every input; false when a field that cannot be read stopped the run. Anything else that
  // ends it is thrown, once the lines computed before it are written.
  bool RunToTheEnd() {
    std::exception_ptr read_failure;
    try {
      for (std::size_t i = 0; i < options_.files.size() && !Ended(); ++i) ReadInput(i);
    } catch (const WriteError&) {
      throw;
    } catch (...) {
      // Reading failed: what was read before is still computed and written.
      read_failure = std::current_exception();
    }
    pipeline_.InputOver();
    while (!Ended()) {
      std::unique_ptr<Chunk> chunk = pipeline_.PopOldest();
      if (!chunk) break;
      Write(std::move(chunk));
    }
    WriteInOrderAgain();
    output_.Flush();
    if (!Ended()) failure_ = read_failure;
    if (failure_) std::rethrow_exception(failure_);
    return !stopped_ && !field_failed_;
  }

 private:
  bool Ended() const { return stopped_ || failure_; }

  void ReadInput(std::size_t index) {
    const Input input(options_.files[index]);
    const Sheet& sheet = options_.sheet;
    ChunkReader reader(input.Stream(), index, kChunkSize, Marks::kUtf8AndUtf16,
                       sheet.csv ? std::optional<char>(sheet.delimiter) : std::nullopt);
    for (;;) {
      std::unique_ptr<Chunk> chunk = pipeline_.NewChunk();
      try {
        if (!reader.Next(*chunk)) return;
        if (!first_encoding_) first_encoding_ = chunk->encoding;
        chunk->first_encoding = *first_encoding_;
      } catch (const std::system_error& error) {
        throw ReadError(error.code().value(), "cannot read " + options_.files[index]);
      }
      while (!pipeline_.HasRoom() && !Ended()) Write(pipeline_.PopOldest());
      if (Ended()) return;
      pipeline_.Push(std::move(chunk));
    }
  }

  // Writes a computed chunk with its notes in place. A chunk that ended the run ends the writing.
  void Write(std::unique_ptr<Chunk> taken) {
    try {
      WriteLines(*taken);
    } catch (const std::bad_alloc&) {
      // The rest of the chunk is lost, so nothing after it may be written: lines would be missing.
      failure_ = std::current_exception();
      return;
    }
    stopped_ = taken->stopped;
    field_failed_ = field_failed_ || taken->field_failed;
    failure_ = taken->failure;
    pipeline_.Recycle(std::move(taken));
    if (!Ended()) StartPlacing();
  }

  // A regular file is written by every thread, each chunk at its place, once the first chunk and
  // the preamble are written.
  void StartPlacing() {
    if (!placed_file_ || placing_started_) return;
    output_.Flush();
    pipeline_.PlaceFrom(*placed_file_, placed_file_->Offset());
    placing_started_ = true;
    placing_ = true;
  }

  // The chunks from here on are written in order, after those written at their places.
  void WriteInOrderAgain() {
    if (!placing_) return;
    placed_file_->GoOnFrom(pipeline_.StopPlacing());
    placing_ = false;
  }

  void WriteLines(const Chunk& chunk) {
    if (chunk.input != written_input_) {
      written_input_ = chunk.input;
      lines_written_ = 0;
    }
    if (chunk.written_at_place) {
      if (chunk.write_error != 0) {
        // What later chunks wrote after the failure goes: the file holds the lines before it.
        pipeline_.StopPlacing();
        placed_file_->EndAt(chunk.written_end);
        placing_ = false;
        throw WriteError(chunk.write_error);
      }
    } else {
      WriteInOrderAgain();
      WriteInOrder(chunk);
    }
    lines_written_ += chunk.lines;
  }

  void WriteInOrder(const Chunk& chunk) {
    if (!started_) {
      output_.Write(pipeline_.Planned().Preamble(chunk));
      started_ = true;
    }
    std::size_t written = 0;
    for (const Chunk::Note& note : chunk.notes) {
      output_.Write(chunk.Output().substr(written, note.output_offset - written));
      output_.Flush();
      Message({names_[chunk.input], ":", std::to_string(lines_written_ + note.line), ": ",
               note.message});
      written = note.output_offset;
    }
    output_.Write(chunk.Output().substr(written));
  }

  const Options& options_;
  Output& output_;
  std::vector<std::string> names_;
  const std::unique_ptr<const PlacedOutput> placed_file_;  // null: written in order alone
  ChunkPipeline pipeline_;
  bool placing_started_ = false;   // chunks are written at their places from the second on
  bool placing_ = false;           // and still are
  std::size_t written_input_ = 0;  // the input of the last chunk written
  std::size_t lines_written_ = 0;  // of that input, by the chunks written
  bool started_ = false;           // the output's preamble is written
  std::optional<TextEncoding> first_encoding_;  // of the first lines read, which -a keeps
  bool stopped_ = false;        // a field could not be read: nothing after it is written
  bool field_failed_ = false;   // a field could not be read, and its row gave "error"
  std::exception_ptr failure_;  // anything else that ended the run: nothing after it is written
};

// The plain form for one formula without the spreadsheet options, whose output is the same.
std::unique_ptr<ChunkComputer> RowsComputerFor(const Options& options,
                                               const std::vector<std::string>& formulas) {
  if (formulas.size() == 1 && options.sheet.IsPlain()) {
    return std::make_unique<LineComputer>(formulas.front(), options.verbose);
  }
  return std::make_unique<SheetComputer>(formulas, options.sheet, options.verbose);
}

std::unique_ptr<const ChunkComputer> ComputerFor(const Options& options,
                                                 const std::vector<std::string>& formulas) {
  return std::make_unique<TextComputer>(RowsComputerFor(options, formulas), options.sheet.append);
}

int Fail(std::string_view program_name, std::string_view why) {
  Message({program_name, ": ", why});
  return kFailure;
}

}  // namespace

int Main(const Shell& shell, const std::function<CommandLine()>& command_line) {
  std::string_view program_name = shell.program_name;
  std::string started_as;
  try {
    CommandLine read = command_line();
    started_as = std::move(read.program_name);
    program_name = started_as;
    Options options = ParseArguments(read.arguments);
    Output output;
    switch (options.action) {
      case Options::Action::kShowHelp:
        output.Write(HelpText(program_name, shell.quote));
        output.Flush();
        return kSuccess;
      case Options::Action::kShowVersion:
        output.Write(VersionText(program_name));
        output.Flush();
        return kSuccess;
      case Options::Action::kRun:
        break;
    }
    std::vector<std::string> formulas;
    for (const FormulaSource& source : options.formulas) {
      formulas.push_back(source.from_file ? ReadFormulaFile(source.text) : source.text);
    }
    if (options.files.empty()) options.files.emplace_back("-");
    return Runner(options, ComputerFor(options, formulas), output).RunToTheEnd() ? kSuccess
                                                                                 : kFieldError;
  } catch (const UsageError& error) {
    Message({program_name, ": ", error.what()});
    WriteStandard(stderr, NamedAs(kUsage, program_name));
    return kFailure;
  } catch (const std::bad_alloc&) {
    return Fail(program_name, "out of memory");
  } catch (const std::exception& error) {
    // A file that cannot be opened or read, a write error, a name that cannot be converted.
    return Fail(program_name, error.what());
  }
}

}  // namespace batchcalc::cli
