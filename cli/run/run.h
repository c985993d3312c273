#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/chunk.h"
#include "cli/output.h"

namespace batchcalc::cli {

// The tool's run: reads the named inputs ("-" for standard input) one after the other in chunks of
// whole lines, or with `csv_delimiter` of whole CSV records, computes them with `computer` on
// every core and writes their output in order.
// False when a field that could not be read stopped the run, or with -k gave its row "error".
// Anything else that ends the run (an input that cannot be read, a write error, memory that ran
// out) is thrown, once the lines computed before it are written.
bool RunInputs(const std::vector<std::string>& files, std::optional<char> csv_delimiter,
               std::unique_ptr<const ChunkComputer> computer, Output& output);

}  // namespace batchcalc::cli
