#include "cli/cores.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace batchcalc::cli {

unsigned UsableCores() {
#ifdef __linux__
  // A set of more cores than cpu_set_t holds makes the call fail: then the machine's count.
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return static_cast<unsigned>(std::max(CPU_COUNT(&cores), 1));
  }
#endif
  return std::max(std::thread::hardware_concurrency(), 1U);
}

}  // namespace batchcalc::cli
