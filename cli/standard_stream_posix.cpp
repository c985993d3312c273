/*
 * Writes the bytes unchanged through stdio; a short count means failure.
 */
#include "cli/standard_stream.h"

namespace batchcalc::cli {

bool WriteStandard(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace batchcalc::cli
