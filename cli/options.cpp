#include "cli/options.h"

#include <utility>

#include "version.h"

namespace batchcalc::cli {

namespace {

constexpr char kHelp[] =
    "Evaluates FORMULA once for every non-blank row of comma-separated numbers read from the\n"
    "FILEs (standard input when none is given, or for \"-\") and writes one result per row.\n"
    "In FORMULA the letters A to Z stand for a row's 1st to 26th value; it knows decimal numbers,\n"
    "+ - * / and round brackets. A row whose formula fails gives the line \"error\"; a field that\n"
    "is not a number ends the run.\n"
    "\n"
    "  -f, --formula-file FILE  read FORMULA from FILE (UTF-8, a formula of any length); every\n"
    "                           argument is then a FILE\n"
    "  -v, --verbose            report why each \"error\" row failed, as FILE:LINE: MESSAGE on\n"
    "                           standard error\n"
    "  -h, --help               show this help and exit\n"
    "      --version            show the version and exit\n"
    "\n"
    "A formula that starts with \"-\" follows \"--\": batchcalc -- -A+B data.csv\n"
    "Exit status: 0 when every row was read, 1 when a field was not a number, 2 for a usage "
    "error,\n"
    "a file that could not be read or written, or memory that ran out.\n";

}  // namespace

Options ParseArguments(std::span<const std::string> args) {
  Options options;
  std::vector<std::string> operands;
  bool options_ended = false;
  for (auto arg_it = args.begin(); arg_it != args.end(); ++arg_it) {
    const std::string& arg = *arg_it;
    if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
      operands.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "-f" || arg == "--formula-file") {
      if (options.formula_file) throw UsageError("more than one formula file");
      if (++arg_it == args.end()) throw UsageError("missing FILE after '" + arg + "'");
      options.formula_file = *arg_it;
    } else if (arg == "-v" || arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "-h" || arg == "--help") {
      options.action = Options::Action::kShowHelp;
      return options;
    } else if (arg == "--version") {
      options.action = Options::Action::kShowVersion;
      return options;
    } else {
      throw UsageError("unknown option '" + arg + "'");
    }
  }
  if (options.formula_file) {
    options.files = std::move(operands);
    return options;
  }
  if (operands.empty()) throw UsageError("missing FORMULA");
  options.formula = operands.front();
  options.files.assign(operands.begin() + 1, operands.end());
  return options;
}

std::string NamedAs(std::string_view text, std::string_view program_name) {
  constexpr std::string_view kWrittenName = "batchcalc";
  std::string named;
  for (std::size_t at = 0;;) {
    const std::size_t found = text.find(kWrittenName, at);
    named += text.substr(at, found - at);
    if (found == std::string_view::npos) return named;
    named += program_name;
    at = found + kWrittenName.size();
  }
}

std::string HelpText(std::string_view program_name) {
  return NamedAs(std::string(kUsage) + '\n' + kHelp, program_name);
}

std::string VersionText() { return std::string("batchcalc ") + BATCHCALC_VERSION_TEXT + '\n'; }

}  // namespace batchcalc::cli
