/*
 * Hands the command line to the shared Main as a callback, so that running out of memory while the
 * arguments are copied is reported there.
 */
#include <string>
#include <string_view>
#include <vector>

#include "cli/main.h"

namespace {

constexpr batchcalc::cli::Shell kShell = {"batchcalc", '\''};

}  // namespace

int main(int argc, char** argv) {
  return batchcalc::cli::Main(kShell, [&] {
    // The name as started, without its folder: "/usr/bin/batchcalc" -> "batchcalc".
    std::string_view name = argc > 0 ? argv[0] : "";
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0: the name stays whole.
    name.remove_prefix(name.find_last_of('/') + 1);
    if (name.empty()) name = kShell.program_name;
    return batchcalc::cli::CommandLine{
        std::string(name),
        argc > 0 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>()};
  });
}
