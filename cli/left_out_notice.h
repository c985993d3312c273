#pragma once

#include <string>
#include <string_view>

namespace batchcalc::cli {

// The note that computing `formula` left out characters that cannot belong to a formula, so that
// "A^2" giving A2 is no surprise; empty when only blanks and a leading "=" went:
//   "formula 'A^2%' computed without '^' '%' (not formula characters)"
// A formula longer than 200 bytes is quoted by its first 200 or fewer, whole characters:
//   "formula '<200 bytes>' (the first 200 of 131072 bytes) computed without '^' (...)"
std::string LeftOutNotice(std::string_view formula);

}  // namespace batchcalc::cli
