#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace batchcalc {

// The fields of a row, in order; views into the row that was split. Never empty.
using Fvexfenjiestr = std::vector<std::string_view>;

// Walks the fields of a text one at a time, cut as SplitByChar cuts them, so that a row of
// millions of fields needs no array of them.
class FieldCursor {
 public:
  FieldCursor(std::string_view text, char separator) : rest_(text), separator_(separator) {}

  // Sets `field` to the next field; false after the last one.
  bool Next(std::string_view& field);

  // As Next, and sets `value` to ReadNumber(field). A plain decimal is read where it stands and
  // found to end at the separator in the same pass; any other field is cut first and read whole.
  // Throws as ReadNumber does.
  bool NextValue(std::string_view& field, double& value);

 private:
  std::string_view rest_;
  char separator_;
  bool done_ = false;
};

// The row splitter in its reference form, an array of all the fields. The batch run walks a row
// with FieldCursor instead; the tests and fuzz targets compare against this form.

// 1 plus the number of bytes of `text` equal to `separator`: CountFields("1,,2", ',') -> 3.
std::size_t CountFields(std::string_view text, char separator);

// Cuts `text` at every `separator`, keeping empty fields and the spaces next to separators:
// "12, 23" -> {"12", " 23"}, ",5" -> {"", "5"}, "5," -> {"5", ""}, "" -> {""}.
Fvexfenjiestr SplitByChar(std::string_view text, char separator);

}  // namespace batchcalc
