/*
 * Turns the command line into an Options value and builds the help and version texts.
 * ParseArguments walks the arguments once, passing the values of -d and --decimals through
 * ParseDelimiter and ParseDecimals, and only after the last argument decides whether the first
 * operand is the formula or a file. Bad input leaves as a UsageError, which Main reports together
 * with the usage. The help is written with a fixed program name and ` marks, both replaced when it
 * is shown.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "calc/number_reading.h"
#include "calc/number_text.h"
#include "version.h"

namespace batchcalc::cli {

namespace {

// The examples quote their formulas between ` marks, which the help shows as the shell's quote.
constexpr char kHelp[] =
    "       batchcalc [OPTIONS] -e FORMULA [-e FORMULA...] [--] [FILE...]\n"
    "\n"
    "Evaluates FORMULA once for every non-blank row of comma-separated numbers read from the\n"
    "FILEs (standard input when none is given, or for \"-\") and writes one result per row.\n"
    "In FORMULA the letters A to Z stand for a row's 1st to 26th value; it knows decimal numbers,\n"
    "+ - * / and round brackets. A row whose formula fails gives the line \"error\"; a field that\n"
    "is not a number ends the run.\n"
    "\n"
    "  -f, --formula-file FILE  read FORMULA from FILE (UTF-8, a formula of any length); every\n"
    "                           argument is then a FILE\n"
    "  -e, --formula FORMULA    a formula; -e and -f may be given several times, for one result\n"
    "                           column each, in their order: -e A+B -e A*B; every argument is\n"
    "                           then a FILE\n"
    "  -d, --delimiter CHAR     fields are separated by CHAR, not by commas; \"tab\" or \"\\t\" "
    "is\n"
    "                           the tab: -d tab\n"
    "  -c, --csv                read the rows as spreadsheets write CSV: a field in double quotes\n"
    "                           may hold the delimiter, \"\" for a quote and line breaks; only\n"
    "                           the fields that a formula names are read, so text, dates and\n"
    "                           money may stand in the others: -c -H -a `D*E` orders.csv\n"
    "  -H, --header             the first line of each FILE is a header, not computed; the\n"
    "                           output starts with one header line: -H `A+B`\n"
    "  -a, --append             write every line as read, then the delimiter and its results,\n"
    "                           blank lines included, each with its own line break: -a `B*C`\n"
    "      --decimals N         write every result with exactly N digits after the point (0 to\n"
    "                           15), rounded half away from zero: --decimals 2 gives 1.01 for\n"
    "                           1.005\n"
    "  -k, --keep-going         a field that is not a number makes its row \"error\" and the run\n"
    "                           goes on; the exit status is then 1\n"
    "  -v, --verbose            report why each \"error\" row failed, as FILE:LINE: MESSAGE on\n"
    "                           standard error\n"
    "  -h, --help               show this help and exit\n"
    "      --version            show the version and exit\n"
    "\n"
    "A file from Excel: batchcalc -H -a -d tab --decimals 2 `B*C` prices.txt\n"
    "A formula that starts with \"-\" follows \"--\": batchcalc -- -A+B data.csv\n"
    "Exit status: 0 when every row was read, 1 when a field was not a number or a line was no\n"
    "text (NUL bytes, broken UTF-16, a quote that never closes with -c), 2 for a usage error,\n"
    "a file that could not be read or written, or memory that ran out.\n";

// More decimals would only write zeros after a result's significant digits.
constexpr int kMaxDecimals = kSignificantDigits;

// from_chars skips no blanks and takes no "+", so " 2" and "+2" are refused. "2x" parses as 2 but
// leaves `end` before the text's end, "-1" parses and fails the range check, and an empty or
// overflowing text sets `error`.
int ParseDecimals(const std::string& text) {
  int decimals = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), decimals);
  if (error != std::errc() || end != text.data() + text.size() || decimals < 0 ||
      decimals > kMaxDecimals) {
    throw UsageError("--decimals takes a whole number from 0 to " + std::to_string(kMaxDecimals) +
                     ", not '" + text + "'");
  }
  return decimals;
}

}  // namespace

char ParseDelimiter(const std::string& text) {
  // The second form is two characters, a backslash and a t, as a shell passes \t in quotes; it has
  // to be matched before the size check refuses it. A real tab character passes the checks below.
  if (text == "tab" || text == "\\t") return '\t';
  if (text.size() != 1) {
    throw UsageError("the delimiter must be one ASCII character or tab, not '" + text + "'");
  }
  const char c = text.front();
  // Where char is signed, a byte such as 0xE9 is negative and would pass the comparison without
  // the cast.
  if (static_cast<unsigned char>(c) >= 0x80) {
    throw UsageError("the delimiter must be one ASCII character or tab, not '" + text + "'");
  }
  // None of the characters of a number can separate fields.
  if (kNumberCharacters.find(c) != std::string_view::npos) {
    throw UsageError("the delimiter '" + text + "' can be part of a number");
  }
  if (c == '\n' || c == '\r') throw UsageError("a line break cannot be the delimiter");
  return c;
}

// Options and operands may be mixed in any order until "--". Repeated -e and -f add up in their
// order, while a repeated -d or --decimals replaces the value before it. Options are matched as
// whole arguments, so "-Ha" or "--decimals=2" is unknown.
Options ParseArguments(std::span<const std::string> args) {
  Options options;
  std::vector<std::string> operands;
  bool options_ended = false;
  for (auto arg_it = args.begin(); arg_it != args.end(); ++arg_it) {
    const std::string& arg = *arg_it;
    // The argument that an option takes, such as -d's CHAR.
    const auto value = [&](const char* what) -> const std::string& {
      // Moves the loop's own iterator, so the loop does not see the value again as an argument.
      // `arg` still refers to the option, which the message names. The next argument is taken
      // whatever it looks like: "-e -A+B" gives the formula "-A+B", and "-e --" takes "--" as the
      // formula.
      if (++arg_it == args.end())
        throw UsageError("missing " + std::string(what) + " after '" + arg + "'");
      return *arg_it;
    };
    // A lone "-" stands for standard input and is an operand, as is an empty argument; testing for
    // empty first keeps arg[0] on a real character.
    if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
      operands.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "-f" || arg == "--formula-file") {
      options.formulas.push_back({true, value("FILE")});
    } else if (arg == "-e" || arg == "--formula") {
      options.formulas.push_back({false, value("FORMULA")});
    } else if (arg == "-d" || arg == "--delimiter") {
      options.sheet.delimiter = ParseDelimiter(value("CHAR"));
      options.sheet.delimiter_given = true;
    } else if (arg == "--decimals") {
      options.sheet.decimals = ParseDecimals(value("N"));
    } else if (arg == "-H" || arg == "--header") {
      options.sheet.header = true;
    } else if (arg == "-a" || arg == "--append") {
      options.sheet.append = true;
    } else if (arg == "-c" || arg == "--csv") {
      options.sheet.csv = true;
    } else if (arg == "-k" || arg == "--keep-going") {
      options.sheet.keep_going = true;
    } else if (arg == "-v" || arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "-h" || arg == "--help") {
      // Returns at once: arguments after it are not checked and no formula is required, but an
      // error in an earlier argument has already been thrown.
      options.action = Options::Action::kShowHelp;
      return options;
    } else if (arg == "--version") {
      options.action = Options::Action::kShowVersion;
      return options;
    } else {
      throw UsageError("unknown option '" + arg + "'");
    }
  }
  // Decided after the loop because -e or -f may follow the operands: "A+B x.csv" computes A+B over
  // x.csv, while "x.csv -e A+B" keeps x.csv as a file.
  if (options.formulas.empty()) {
    if (operands.empty()) throw UsageError("missing FORMULA");
    options.formulas.push_back({false, operands.front()});
    operands.erase(operands.begin());
  }
  // May be empty; Main then reads standard input.
  options.files = std::move(operands);
  return options;
}

// Copies `text` piece by piece with each kWrittenName replaced. The search goes on in `text`
// behind the match, never in the result, so a program name that itself contains the written one,
// such as "batchcalc-cli", is inserted once and not expanded again.
std::string NamedAs(std::string_view text, std::string_view program_name) {
  constexpr std::string_view kWrittenName = "batchcalc";
  std::string named;
  for (std::size_t at = 0;;) {
    const std::size_t found = text.find(kWrittenName, at);
    // With no further match `found` is npos, and substr cuts the oversized count down to the rest
    // of the text.
    named += text.substr(at, found - at);
    if (found == std::string_view::npos) return named;
    named += program_name;
    at = found + kWrittenName.size();
  }
}

std::string HelpText(std::string_view program_name, char quote) {
  std::string help = NamedAs(std::string(kUsage) + kHelp, program_name);
  // Every ` becomes the quote, so the help text cannot show that mark itself.
  std::replace(help.begin(), help.end(), '`', quote);
  return help;
}

std::string VersionText(std::string_view program_name) {
  return std::string(program_name) + ' ' + BATCHCALC_VERSION_TEXT + '\n';
}

}  // namespace batchcalc::cli
