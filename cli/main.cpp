#include "cli/main.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chunk.h"
#include "cli/formula_file.h"
#include "cli/left_out_notice.h"
#include "cli/message.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/run/run.h"
#include "cli/sheet.h"
#include "cli/standard_stream.h"
#include "cli/text_computer.h"

namespace batchcalc::cli {

namespace {

// Exit statuses. Whatever ends a run, the lines computed before it are written.
constexpr int kSuccess = 0;
constexpr int kFieldError = 1;  // a field could not be read, or with -k its row gave "error"
constexpr int kFailure = 2;  // a usage error, a file that cannot be read, a write error, no memory

// The plain form for one formula without the spreadsheet options, whose output is the same.
std::unique_ptr<ChunkComputer> RowsComputerFor(const Options& options,
                                               const std::vector<std::string>& formulas) {
  if (formulas.size() == 1 && options.sheet.IsPlain()) {
    return std::make_unique<LineComputer>(formulas.front(), options.verbose);
  }
  return std::make_unique<SheetComputer>(formulas, options.sheet, options.verbose);
}

std::unique_ptr<const ChunkComputer> ComputerFor(const Options& options,
                                                 const std::vector<std::string>& formulas,
                                                 std::optional<char> csv_delimiter) {
  return std::make_unique<TextComputer>(RowsComputerFor(options, formulas), options.sheet.append,
                                        csv_delimiter);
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
      const std::string notice = LeftOutNotice(formulas.back());
      if (!notice.empty()) Message({program_name, ": ", notice});
    }
    if (options.files.empty()) options.files.emplace_back("-");
    const Sheet& sheet = options.sheet;
    const std::optional<char> csv_delimiter =
        sheet.csv ? std::optional<char>(sheet.delimiter) : std::nullopt;
    return RunInputs(options.files, csv_delimiter, ComputerFor(options, formulas, csv_delimiter),
                     output)
               ? kSuccess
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
