#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/main.h"
#include "wide/wide_text.h"

namespace {

// The command prompt keeps single quotes: a formula with spaces or < > | & stands in double ones.
constexpr batchcalc::cli::Shell kShell = {"batchcalc-cli", '"'};

// The name as started, without its folder and without the extension that Windows finds the
// program without: "C:\\BatchCalc\\batchcalc-cli.EXE" -> "batchcalc-cli".
std::wstring_view ProgramName(std::wstring_view started_as) {
  constexpr std::wstring_view kExtension = L".exe";
  std::wstring_view name = started_as;
  name.remove_prefix(name.find_last_of(L"/\\:") + 1);
  if (name.size() > kExtension.size() &&
      CompareStringOrdinal(name.data() + name.size() - kExtension.size(),
                           static_cast<int>(kExtension.size()), kExtension.data(),
                           static_cast<int>(kExtension.size()), TRUE) == CSTR_EQUAL) {
    name.remove_suffix(kExtension.size());
  }
  return name;
}

}  // namespace

// The wide entry point: the narrow arguments would come in the ANSI code page, not in UTF-8.
int wmain(int argc, wchar_t** argv) {
  // Rows and results pass byte for byte: no CR LF translation on the way in or out.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Converted inside Main, which reports a name or an argument that is not valid UTF-16.
  return batchcalc::cli::Main(kShell, [&] {
    batchcalc::cli::CommandLine command_line;
    const std::wstring_view name = ProgramName(argc > 0 ? argv[0] : L"");
    command_line.program_name =
        name.empty() ? std::string(kShell.program_name) : batchcalc::wide::ToUtf8(name);
    for (int i = 1; i < argc; ++i)
      command_line.arguments.push_back(batchcalc::wide::ToUtf8(argv[i]));
    return command_line;
  });
}
