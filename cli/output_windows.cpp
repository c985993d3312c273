#include <memory>

#include "cli/output.h"

namespace batchcalc::cli {

// Standard output is written in order by the first thread alone.
std::unique_ptr<const PlacedOutput> PlacedOutput::OfStandardOutput() { return nullptr; }

}  // namespace batchcalc::cli
