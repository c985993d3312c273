/*
 * Cuts a text at a one-byte separator into views, so the text must outlive its fields.
 */
#include "app/split.h"

#include <algorithm>

namespace batchcalc {

std::size_t CountFields(std::string_view text, char separator) {
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), separator));
}

void SplitByChar(std::string_view text, char separator, Fvexfenjiestr& fields) {
  fields.clear();
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    fields.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  // The rest is a field even when empty: for "5,", start is 2, the text's size, and substr gives
  // "".
  fields.push_back(text.substr(start));
}

Fvexfenjiestr SplitByChar(std::string_view text, char separator) {
  Fvexfenjiestr fields;
  SplitByChar(text, separator, fields);
  return fields;
}

}  // namespace batchcalc
