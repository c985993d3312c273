/*
 * Reads the inputs one after the other into chunks and pushes them to the pipeline; when that has
 * no room, its oldest chunk is written first. After the last input the remaining chunks are popped
 * and written the same way. Both loops ask the writer whether a chunk ended the run, so that
 * nothing is read or written past it. A failure to read or compute is thrown after the writer has
 * finished, a write error at once.
 */
#include "cli/run/run.h"

#include <exception>
#include <optional>
#include <system_error>
#include <utility>

#include "cli/cores.h"
#include "cli/input.h"
#include "cli/run/chunk_pipeline.h"
#include "cli/run/chunk_writer.h"

namespace batchcalc::cli {

namespace {

std::vector<std::string> DisplayNames(const std::vector<std::string>& files) {
  std::vector<std::string> names;
  for (const std::string& name : files) names.push_back(Input::DisplayName(name));
  return names;
}

// Reads the inputs into the pipeline and hands what it computed to the writer, oldest first.
class Runner {
 public:
  Runner(const std::vector<std::string>& files, std::optional<char> csv_delimiter,
         std::unique_ptr<const ChunkComputer> computer, Output& output)
      : files_(files),
        csv_delimiter_(csv_delimiter),
        placed_file_(PlacedOutput::OfStandardOutput()),
        pipeline_(std::move(computer), UsableCores()),
        writer_(DisplayNames(files), output, placed_file_.get(), pipeline_) {}

  bool RunToTheEnd() {
    std::exception_ptr read_failure;
    try {
      for (std::size_t i = 0; i < files_.size() && !writer_.Ended(); ++i) ReadInput(i);
    } catch (const WriteError&) {
      throw;
    } catch (...) {
      // Reading failed: what was read before is still computed and written.
      read_failure = std::current_exception();
    }
    pipeline_.InputOver();
    while (!writer_.Ended()) {
      ComputedChunk computed = pipeline_.PopOldest();
      if (!computed.chunk) break;
      writer_.Write(std::move(computed));
    }
    writer_.Finish();
    if (writer_.Failure()) std::rethrow_exception(writer_.Failure());
    // A chunk that ended the run was read before the place where reading failed, so its end counts
    // and the read failure is dropped.
    if (!writer_.Ended() && read_failure) std::rethrow_exception(read_failure);
    return !writer_.FieldFailed();
  }

 private:
  void ReadInput(std::size_t index) {
    const Input input(files_[index]);
    const std::size_t size = csv_delimiter_ ? kCsvChunkSize : kChunkSize;
    ChunkReader reader(input.Stream(), index, size, Marks::kUtf8AndUtf16, csv_delimiter_);
    for (;;) {
      std::unique_ptr<Chunk> chunk = pipeline_.NewChunk();
      try {
        if (!reader.Next(*chunk)) return;
        // Set once for the run, not for each input: when the first input is UTF-16 and the second
        // plain bytes, the second's chunks still carry UTF-16 here.
        if (!first_encoding_) first_encoding_ = chunk->encoding;
        chunk->first_encoding = *first_encoding_;
      } catch (const std::system_error& error) {
        throw ReadError(error.code().value(), "cannot read " + files_[index]);
      }
      while (!pipeline_.HasRoom() && !writer_.Ended()) writer_.Write(pipeline_.PopOldest());
      // The chunk just read lies after the one that ended the run, so it is dropped without being
      // pushed.
      if (writer_.Ended()) return;
      pipeline_.Push(std::move(chunk));
    }
  }

  const std::vector<std::string>& files_;
  const std::optional<char> csv_delimiter_;
  std::optional<TextEncoding> first_encoding_;  // of the first lines read, which -a keeps
  // Declared before the pipeline, whose threads write it until the pipeline is gone.
  const std::unique_ptr<const PlacedOutput> placed_file_;
  ChunkPipeline pipeline_;
  // Declared last because it is built from the pipeline and the placed file, and members are built
  // in the order of their declaration.
  ChunkWriter writer_;
};

}  // namespace

bool RunInputs(const std::vector<std::string>& files, std::optional<char> csv_delimiter,
               std::unique_ptr<const ChunkComputer> computer, Output& output) {
  return Runner(files, csv_delimiter, std::move(computer), output).RunToTheEnd();
}

}  // namespace batchcalc::cli
