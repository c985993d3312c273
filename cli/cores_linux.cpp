#include <sched.h>

#include <algorithm>
#include <thread>

#include "cli/cores.h"

namespace batchcalc::cli {

unsigned UsableCores() {
  // A set of more cores than cpu_set_t holds makes the call fail: then the machine's count.
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return static_cast<unsigned>(std::max(CPU_COUNT(&cores), 1));
  }
  return std::max(std::thread::hardware_concurrency(), 1U);
}

}  // namespace batchcalc::cli
