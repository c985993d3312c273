#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace batchcalc::cli {

// How the program was started, in UTF-8: the name it was started by, which its usage, help,
// version and messages show, and the arguments after it.
struct CommandLine {
  std::string program_name;
  std::vector<std::string> arguments;
};

// What differs between the shells the program is started from: the name it goes by when the one
// it was started by cannot be read, and the quote that keeps a formula one argument there, which
// the help's examples use.
struct Shell {
  std::string_view program_name;
  char quote;
};

// The whole program, and the one place that decides its exit status: also a command line that
// cannot be read (a name that cannot be converted) ends in a message and status 2. Each
// platform's entry point knows how to read its command line.
int Main(const Shell& shell, const std::function<CommandLine()>& command_line);

}  // namespace batchcalc::cli
