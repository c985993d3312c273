#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace batchcalc::cli {

struct Options {
  enum class Action { kRun, kShowHelp, kShowVersion };

  Action action = Action::kRun;
  bool verbose = false;
  std::string formula;
  std::optional<std::string> formula_file;  // -f FILE: the formula is read from FILE
  std::vector<std::string> files;           // "-" is standard input; none means standard input
};

// The arguments ask for something the tool does not do; the message says what.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The usage lines and the help are written for the name batchcalc; the tool shows them with the
// name it was started by (NamedAs), which on Windows is batchcalc-cli.
inline constexpr char kUsage[] =
    "usage: batchcalc [OPTIONS] [--] FORMULA [FILE...]\n"
    "       batchcalc [OPTIONS] -f FORMULA_FILE [--] [FILE...]\n";

// Parses the arguments after the program name. With -f every operand is a FILE; without it the
// first is FORMULA. Throws UsageError.
Options ParseArguments(std::span<const std::string> args);

// `text` with every "batchcalc" replaced by `program_name`: ("usage: batchcalc -v\n",
// "batchcalc-cli") -> "usage: batchcalc-cli -v\n".
std::string NamedAs(std::string_view text, std::string_view program_name);

// What --help and --version show; the help names the tool `program_name`.
std::string HelpText(std::string_view program_name);
std::string VersionText();

}  // namespace batchcalc::cli
