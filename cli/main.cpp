#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/batch_run.h"
#include "app/error_message.h"
#include "calc/errors.h"
#include "cli/line_reader.h"
#include "cli/options.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace batchcalc::cli {

namespace {

constexpr int kFieldError = 1;
constexpr int kIoError = 2;
constexpr std::size_t kFlushSize = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Standard output could not be written: the run stops, since every later line would be lost too.
class WriteError : public std::system_error {
 public:
  WriteError() : std::system_error(errno, std::generic_category(), "write error") {}
};

// An input could not be opened or read.
class ReadError : public std::system_error {
 public:
  ReadError(int error, const std::string& what)
      : std::system_error(error, std::generic_category(), what) {}
};

// Output goes out in large blocks; a failed write is remembered and ends the run.
class Output {
 public:
  Output() { buffer_.reserve(2 * kFlushSize); }

  std::string& Buffer() { return buffer_; }

  void FlushIfFull() {
    if (buffer_.size() >= kFlushSize) Flush();
  }

  void Flush() {
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
      throw WriteError();
    }
    buffer_.clear();
    if (std::fflush(stdout) != 0) throw WriteError();
  }

 private:
  std::string buffer_;
};

class Input {
 public:
  explicit Input(const std::string& name) : name_(name == "-" ? "<stdin>" : name) {
    if (name == "-") {
      stream_ = stdin;
      return;
    }
    stream_ = Open(name);
    if (stream_ == nullptr) {
      throw ReadError(errno, "cannot open " + name);
    }
  }
  ~Input() {
    if (stream_ != stdin) std::fclose(stream_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  std::FILE* Stream() const { return stream_; }
  const std::string& Name() const { return name_; }

 private:
  static std::FILE* Open(const std::string& name) {
#ifdef _WIN32
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(
                          CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(),
                        static_cast<int>(wide.size()));
    return _wfopen(wide.c_str(), L"rb");
#else
    return std::fopen(name.c_str(), "rb");
#endif
  }

  std::string name_;
  std::FILE* stream_ = nullptr;
};

bool NextLine(LineReader& reader, const Input& input, std::string_view& line) {
  try {
    return reader.Next(line);
  } catch (const std::system_error& error) {
    throw ReadError(error.code().value(), "cannot read " + input.Name());
  }
}

// Runs the formula over one input. Returns false when a field could not be read, after reporting
// it.
bool RunInput(const Input& input, const Options& options, BatchRun& run, Output& output) {
  LineReader reader(input.Stream());
  std::string_view line;
  for (std::size_t number = 1; NextLine(reader, input, line); ++number) {
    if (number == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    BatchRun::Row row;
    try {
      row = run.ComputeLine(line, output.Buffer());
    } catch (const CalcError& error) {
      output.Flush();
      std::cerr << input.Name() << ':' << number << ": " << WithFullStop(error.what()) << std::endl;
      return false;
    }
    if (row == BatchRun::Row::kBlank) continue;
    output.Buffer() += '\n';
    if (row == BatchRun::Row::kError && options.verbose) {
      output.Flush();
      std::cerr << input.Name() << ':' << number << ": " << run.LastError() << std::endl;
    }
    output.FlushIfFull();
  }
  return true;
}

int Run(std::span<const std::string> args) {
  Options options;
  if (const auto status = ParseArguments(args, options, std::cout, std::cerr)) return *status;
  if (options.files.empty()) options.files.emplace_back("-");

  BatchRun run(options.formula);
  Output output;
  try {
    for (const std::string& name : options.files) {
      try {
        const Input input(name);
        if (!RunInput(input, options, run, output)) return kFieldError;
      } catch (const ReadError& error) {
        output.Flush();  // what was computed before stays
        std::cerr << "batchcalc: " << error.what() << std::endl;
        return kIoError;
      }
    }
    output.Flush();
  } catch (const WriteError& error) {
    std::cerr << "batchcalc: " << error.what() << std::endl;
    return kIoError;
  }
  return 0;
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
    std::string arg(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), size, nullptr, nullptr);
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
