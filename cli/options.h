#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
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

inline constexpr char kUsage[] =
    "usage: batchcalc [OPTIONS] [--] FORMULA [FILE...]\n"
    "       batchcalc [OPTIONS] -f FORMULA_FILE [--] [FILE...]\n";

// Parses the arguments after the program name. With -f every operand is a FILE; without it the
// first is FORMULA. Throws UsageError.
Options ParseArguments(std::span<const std::string> args);

// What --help and --version show.
std::string HelpText();
std::string VersionText();

}  // namespace batchcalc::cli
