#pragma once

#include <cstddef>

namespace batchcalc {

// The span of memory that one core's write takes from the other cores' caches: a cache line, with
// the line beside it that processors fetch along with it. Data that a thread writes on every row
// is kept this far from data that another thread reads.
inline constexpr std::size_t kCacheSpan = 128;

}  // namespace batchcalc
