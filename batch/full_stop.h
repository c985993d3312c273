#pragma once

#include <string>
#include <string_view>

namespace batchcalc {

// The text that reports an error which ended a run: the message with a full stop added when its
// last character has a code above U+002E, so none follows ".", "!", ")", "'" or a space:
// "Floating point overflow" -> "Floating point overflow.", "" -> "".
std::string WithFullStop(std::string_view message);

}  // namespace batchcalc
