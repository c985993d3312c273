#pragma once

#include <functional>
#include <string>
#include <vector>

namespace batchcalc::cli {

// The whole program, and the one place that decides its exit status. `arguments` gives the
// command line after the program's name in UTF-8; each platform's entry point knows how.
int Main(const std::function<std::vector<std::string>()>& arguments);

}  // namespace batchcalc::cli
