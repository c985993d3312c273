#include <memory>

#include "cli/output.h"

namespace batchcalc::cli {

// A console takes each stream's text through a call of its own, and two handles may lead to one
// console or file without saying so: every note is written as it comes.
StandardPlaces WhereStandardStreamsGo() { return StandardPlaces::kUnknown; }

// Standard output is written in order by the first thread alone.
std::unique_ptr<const PlacedOutput> PlacedOutput::OfStandardOutput() { return nullptr; }

}  // namespace batchcalc::cli
