/*
 * Gathers a file, or standard input for "-", block by block into one string, then trims the mark
 * and line break around the formula.
 */
#include "cli/formula_file.h"

#include <array>
#include <cerrno>
#include <cstdio>

#include "cli/input.h"

namespace batchcalc::cli {

std::string ReadFormulaFile(const std::string& name) {
  const Input input(name);
  std::string text;
  std::array<char, 1 << 16> block;
  errno = 0;
  while (const std::size_t got = std::fread(block.data(), 1, block.size(), input.Stream())) {
    text.append(block.data(), got);
  }
  if (std::ferror(input.Stream())) throw ReadError(errno != 0 ? errno : EIO, "cannot read " + name);

  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  // One break goes at most: "a\r\n\n" becomes "a\r\n", and a final "\r" alone stays.
  if (text.ends_with('\n')) {
    text.pop_back();
    if (text.ends_with('\r')) text.pop_back();
  }
  return text;
}

}  // namespace batchcalc::cli
