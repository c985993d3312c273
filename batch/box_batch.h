#pragma once

#include <string>
#include <string_view>

namespace batchcalc {

// A batch run over the whole text of the input box, giving the whole text of the output box.
// The rows are the box's lines: its text split at CR LF, where a final line break starts no
// further line. Every output line ends in CR LF: "1,2\r\n\r\n3,4" with "A+B" -> "3\r\n7\r\n".
// A field that cannot be read throws CalcError, running out of memory std::bad_alloc; `box_text`
// then holds the lines computed before it.
void RunBatchOnBoxText(std::string_view input_text, std::string_view formula,
                       std::string& box_text);

}  // namespace batchcalc
