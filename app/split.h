#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace batchcalc {

// The fields of a row, in order; views into the row that was split. Never empty.
using Fvexfenjiestr = std::vector<std::string_view>;

// 1 plus the number of bytes of `text` equal to `separator`: CountFields("1,,2", ',') -> 3.
std::size_t CountFields(std::string_view text, char separator);

// Cuts `text` at every `separator`, keeping empty fields and the spaces next to separators:
// "12, 23" -> {"12", " 23"}, ",5" -> {"", "5"}, "5," -> {"5", ""}, "" -> {""}.
Fvexfenjiestr SplitByChar(std::string_view text, char separator);

// SplitByChar into an existing array, so a run reuses one allocation for all its rows.
void SplitByChar(std::string_view text, char separator, Fvexfenjiestr& fields);

}  // namespace batchcalc
