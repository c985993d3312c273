// The least work the batch run can do on rows of three numbers: read them, compute
// A+2*(B+3*C) and print the result with 15 digits, with nothing in between.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calc/number_reading.h"
#include "calc/number_text.h"

int main() {
  std::vector<char> block(1 << 16);
  std::string line;
  std::string out;
  std::size_t read = 0;
  const auto handle = [&](std::string_view row) {
    double v[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      const std::size_t comma = row.find(',');
      v[k] = batchcalc::ReadNumber(row.substr(0, comma));
      row.remove_prefix(comma == std::string_view::npos ? row.size() : comma + 1);
    }
    batchcalc::AppendNumber(v[0] + 2 * (v[1] + 3 * v[2]), out);
    out += '\n';
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  };
  while ((read = std::fread(block.data(), 1, block.size(), stdin)) > 0) {
    std::string_view data(block.data(), read);
    for (std::size_t newline; (newline = data.find('\n')) != std::string_view::npos;) {
      line.append(data.substr(0, newline));
      handle(line);
      line.clear();
      data.remove_prefix(newline + 1);
    }
    line.append(data);
  }
  if (!line.empty()) handle(line);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
