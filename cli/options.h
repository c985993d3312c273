#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace batchcalc::cli {

struct Options {
  bool verbose = false;
  std::string formula;
  std::vector<std::string> files;  // "-" is standard input; none means standard input
};

inline constexpr char kUsage[] = "usage: batchcalc [OPTIONS] [--] FORMULA [FILE...]\n";

// Parses the arguments after the program name. Returns std::nullopt when the run should go on, or
// the exit status after --help, --version (printed on `out`) or a usage error (reported on `err`).
std::optional<int> ParseArguments(std::span<const std::string> args, Options& options,
                                  std::ostream& out, std::ostream& err);

}  // namespace batchcalc::cli
