#pragma once

#include <initializer_list>
#include <string_view>

namespace batchcalc::cli {

// Writes one line on standard error, piece by piece, since memory may have run out, and hands it
// to the system at once.
void Message(std::initializer_list<std::string_view> pieces);

}  // namespace batchcalc::cli
