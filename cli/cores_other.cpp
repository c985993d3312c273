#include <algorithm>
#include <thread>

#include "cli/cores.h"

namespace batchcalc::cli {

// Where the process's own set of cores cannot be asked for, the machine's count.
unsigned UsableCores() { return std::max(std::thread::hardware_concurrency(), 1U); }

}  // namespace batchcalc::cli
