#pragma once

#include <cstdio>
#include <string_view>

namespace batchcalc::cli {

// Writes UTF-8 text to standard output or standard error (`stream`). Where the stream is a Windows
// console, the text goes to it as UTF-16 through WriteConsoleW, so that Chinese shows whatever
// code page the console uses; a file or a pipe gets the UTF-8 bytes. False when the write failed.
bool WriteStandard(std::FILE* stream, std::string_view text);

// Writes `first` and then `second` as WriteStandard does, without joining them first: a file or a
// pipe gets both from where they lie, with nothing copied on the way.
bool WriteStandard(std::FILE* stream, std::string_view first, std::string_view second);

}  // namespace batchcalc::cli
