#include <algorithm>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "cli/chunk.h"
#include "cli/chunk_pipeline.h"
#include "cli/input.h"
#include "cli/options.h"
#include "cli/output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace batchcalc::cli {

namespace {

constexpr int kFieldError = 1;
constexpr int kIoError = 2;
constexpr std::size_t kChunkSize = 1 << 18;
constexpr unsigned kMaxWorkers = 8;

unsigned Workers() { return std::clamp(std::thread::hardware_concurrency(), 1U, kMaxWorkers); }

// The rows of every input, computed in chunks on all cores and written in their order.
class Runner {
 public:
  explicit Runner(const Options& options)
      : options_(options), pipeline_(options.formula, options.verbose, Workers()) {
    for (const std::string& name : options.files) names_.push_back(Input::DisplayName(name));
  }

  int Run() {
    try {
      for (std::size_t i = 0; i < options_.files.size() && !ended_; ++i) ReadInput(i);
      WriteAll();
    } catch (const ReadError& error) {
      WriteAll();  // everything read before the failure is still computed and written
      if (!ended_) {
        output_.Flush();
        std::cerr << "batchcalc: " << error.what() << std::endl;
        return kIoError;
      }
    } catch (const std::bad_alloc&) {
      WriteAll();
      if (!ended_) failure_ = std::current_exception();
    }
    output_.Flush();
    if (failure_) std::rethrow_exception(failure_);
    return ended_ ? kFieldError : 0;
  }

 private:
  void ReadInput(std::size_t index) {
    const Input input(options_.files[index]);
    ChunkReader reader(input.Stream(), index, kChunkSize);
    for (;;) {
      std::unique_ptr<Chunk> chunk = pipeline_.NewChunk();
      try {
        if (!reader.Next(*chunk)) return;
      } catch (const std::system_error& error) {
        throw ReadError(error.code().value(), "cannot read " + options_.files[index]);
      }
      while (!pipeline_.HasRoom() && !ended_) Write(pipeline_.PopOldest());
      if (ended_) return;
      pipeline_.Push(std::move(chunk));
    }
  }

  void WriteAll() {
    while (!ended_) {
      std::unique_ptr<Chunk> chunk = pipeline_.PopOldest();
      if (!chunk) return;
      Write(std::move(chunk));
    }
  }

  // Writes a computed chunk with its notes in place. A chunk that ended the run ends the writing.
  void Write(std::unique_ptr<Chunk> taken) {
    const Chunk& chunk = *taken;
    std::size_t written = 0;
    for (const Chunk::Note& note : chunk.notes) {
      output_.Write(std::string_view(chunk.output).substr(written, note.output_offset - written));
      output_.Flush();
      std::cerr << names_[chunk.input] << ':' << note.line << ": " << note.message << std::endl;
      written = note.output_offset;
    }
    output_.Write(std::string_view(chunk.output).substr(written));
    if (chunk.failure) failure_ = chunk.failure;
    ended_ = chunk.stopped || chunk.failure;
    pipeline_.Recycle(std::move(taken));
  }

  const Options& options_;
  std::vector<std::string> names_;
  ChunkPipeline pipeline_;
  Output output_;
  bool ended_ = false;          // a chunk ended the run: nothing after it is written
  std::exception_ptr failure_;  // what ended it, unless a field that cannot be read
};

int Run(std::span<const std::string> args) {
  Options options;
  if (const auto status = ParseArguments(args, options, std::cout, std::cerr)) return *status;
  if (options.files.empty()) options.files.emplace_back("-");
  try {
    return Runner(options).Run();
  } catch (const WriteError& error) {
    std::cerr << "batchcalc: " << error.what() << std::endl;
    return kIoError;
  } catch (const std::bad_alloc&) {
    std::cerr << "batchcalc: out of memory" << std::endl;
    return kIoError;
  }
}

}  // namespace

}  // namespace batchcalc::cli

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), size, nullptr, nullptr);
    arg.resize(arg.size() - 1);
    args.push_back(std::move(arg));
  }
  return batchcalc::cli::Run(args);
}
#else
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return batchcalc::cli::Run(args);
}
#endif
