// Prints the size of the chunks that batchcalc cuts its input into, for the tests whose inputs
// must cross them.
#include <iostream>

#include "cli/chunk.h"

int main() { std::cout << batchcalc::cli::kChunkSize << '\n'; }
