#include "batch/full_stop.h"

namespace batchcalc {

std::string WithFullStop(std::string_view message) {
  std::string text(message);
  // A multi-byte UTF-8 character ends in a byte of 0x80 or more: its code is above U+002E too.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > 0x2E) text += '.';
  return text;
}

}  // namespace batchcalc
