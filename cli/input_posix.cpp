/*
 * Passes the name's bytes to fopen unchanged, in binary mode.
 */
#include <cstdio>
#include <string>

#include "cli/input.h"

namespace batchcalc::cli {

std::FILE* OpenForReading(const std::string& name) { return std::fopen(name.c_str(), "rb"); }

}  // namespace batchcalc::cli
