#include <string>
#include <vector>

#include "cli/main.h"

int main(int argc, char** argv) {
  return batchcalc::cli::Main([&] { return std::vector<std::string>(argv + 1, argv + argc); });
}
