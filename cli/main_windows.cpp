#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>
#include <vector>

#include "cli/main.h"
#include "wide/wide_text.h"

// The wide entry point: the narrow arguments would come in the ANSI code page, not in UTF-8.
int wmain(int argc, wchar_t** argv) {
  // Rows and results pass byte for byte: no CR LF translation on the way in or out.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
  return batchcalc::cli::Main([&] {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(batchcalc::wide::ToUtf8(argv[i]));
    return args;
  });
}
