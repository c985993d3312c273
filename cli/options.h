#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace batchcalc::cli {

// How rows are read and written for files as spreadsheets write them. The defaults are the tool's
// own plain form: rows of comma-separated numbers in, one result line per row out.
struct Sheet {
  char delimiter = ',';
  bool header = false;           // -H: each input's first line is a header, never computed
  bool append = false;           // -a: every line as read, then the results
  std::optional<int> decimals;   // --decimals N: exactly N digits after the point
  bool keep_going = false;       // -k: a field that is not a number makes its row "error"
  bool csv = false;              // -c: rows are CSV records, quoted fields and all (batch/csv.h)
  bool delimiter_given = false;  // -d was given

  bool IsPlain() const {
    return delimiter == ',' && !header && !append && !decimals && !keep_going && !csv;
  }
};

// Where one formula comes from: its text (FORMULA, -e) or a file (-f).
struct FormulaSource {
  bool from_file = false;
  std::string text;  // the formula, or the name of the file that holds it
};

struct Options {
  enum class Action { kRun, kShowHelp, kShowVersion };

  Action action = Action::kRun;
  bool verbose = false;
  std::vector<FormulaSource> formulas;  // in the order given, one result column each
  std::vector<std::string> files;       // "-" is standard input; none means standard input
  Sheet sheet;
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

// Parses the arguments after the program name. With -e or -f every operand is a FILE; without
// them the first is FORMULA. Throws UsageError.
Options ParseArguments(std::span<const std::string> args);

// The field separator that -d names: one character that cannot be part of a number, or "tab" or
// "\t" for the tab. Throws UsageError saying why any other text cannot be one.
char ParseDelimiter(const std::string& text);

// `text` with every "batchcalc" replaced by `program_name`: ("usage: batchcalc -v\n",
// "batchcalc-cli") -> "usage: batchcalc-cli -v\n".
std::string NamedAs(std::string_view text, std::string_view program_name);

// What --help and --version show for the tool started as `program_name`; the help's examples
// quote formulas with `quote`, as the shell needs: (batchcalc-cli, '"') shows
// batchcalc-cli -H -a -d tab --decimals 2 "B*C" prices.txt.
std::string HelpText(std::string_view program_name, char quote);
std::string VersionText(std::string_view program_name);

}  // namespace batchcalc::cli
