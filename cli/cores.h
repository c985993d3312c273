#pragma once

namespace batchcalc::cli {

// How many cores this process may run on: fewer than the machine's when it is bound to some of
// them, as by taskset or a container's set of cores. At least 1.
unsigned UsableCores();

}  // namespace batchcalc::cli
