/*
 * Walks a row's fields by shrinking rest_ from the front, with done_ marking that the last field
 * was given.
 */
#include "batch/split.h"

#include <algorithm>

#include "calc/number_reading.h"

namespace batchcalc {

std::size_t CountFields(std::string_view text, char separator) {
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), separator));
}

bool FieldCursor::Next(std::string_view& field) {
  if (done_) return false;
  const std::size_t at = rest_.find(separator_);
  if (at == std::string_view::npos) {
    field = rest_;
    done_ = true;
  } else {
    field = rest_.substr(0, at);
    rest_.remove_prefix(at + 1);
  }
  return true;
}

bool FieldCursor::NextValue(std::string_view& field, double& value) {
  if (done_) return false;
  const std::size_t length = ReadLeadingDecimal(rest_, value);
  // A decimal counts only if it fills the field: in "12 ,5" a space follows "12", so the field is
  // cut and read whole below.
  if (length != 0 && (length == rest_.size() || rest_[length] == separator_)) {
    field = rest_.substr(0, length);
    // For "5," rest_ becomes empty but done_ stays false, so the empty last field still follows.
    done_ = length == rest_.size();
    rest_.remove_prefix(done_ ? length : length + 1);
    return true;
  }
  Next(field);
  value = ReadNumber(field);
  return true;
}

Fvexfenjiestr SplitByChar(std::string_view text, char separator) {
  Fvexfenjiestr fields;
  FieldCursor cursor(text, separator);
  for (std::string_view field; cursor.Next(field);) fields.push_back(field);
  return fields;
}

}  // namespace batchcalc
