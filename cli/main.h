#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace batchcalc::cli {

// The whole program, and the one place that decides its exit status. `program_name` is the name
// it was started by, which its usage, help and messages show; `arguments` gives the command line
// after it in UTF-8. Each platform's entry point knows how to find both.
int Main(std::string_view program_name, const std::function<std::vector<std::string>()>& arguments);

}  // namespace batchcalc::cli
