#pragma once

#include <cstddef>
#include <string_view>

#include "calc/errors.h"

namespace batchcalc {

// The one loop over the rows of a text that every run goes through: the window's and the page's
// box text, the tool's plain lines and its spreadsheet rows. It holds the two rules that end a
// run early, and everything else is handed in as template arguments, so that a row costs no call
// through a pointer:
//
// `rows` cuts the text into rows: bool Next(std::string_view& row), false after the last one
// (LineWalker).
//
// `kind` is what a row is and how its output is written:
//   std::size_t Written() const;   the length of the output, taken before each row
//   void DropFrom(std::size_t written);  ends the output there again, with whatever belongs to
//                                        what it drops (a note of a half-written row)
//   bool Start(std::string_view row);    takes the next row; false when it gives nothing more to
//                                        compute, such as a blank row, whose output Start writes
//   void ReadFields();                   reads the fields the formulas name; throws CalcError when
//                                        one cannot be read
//   void WriteResults();                 computes the row's results and writes them; a formula
//                                        that fails for the row is the kind's to report, never
//                                        the loop's
//   bool KeepsGoing() const;             whether a row with a field that cannot be read gives
//                                        "error" (WriteUnreadable) rather than stop the run (Stop)
//   void WriteUnreadable(const CalcError& error);
//   void Stop(const CalcError& error, std::string_view row);
//
// The rules: a field that cannot be read stops the run at its row, unless the kind keeps going,
// when the row's output says "error" and the next row comes. Anything else thrown out of a row,
// memory that ran out above all, drops what the row wrote and leaves the loop: the rows before it
// keep their whole output. A Stop that throws is dropped the same way.
//
// Returns false when a field stopped the run.
template <class Rows, class Kind>
bool RunRows(Rows& rows, Kind& kind) {
  for (std::string_view row; rows.Next(row);) {
    const std::size_t kept = kind.Written();
    try {
      if (!kind.Start(row)) continue;
      try {
        kind.ReadFields();
      } catch (const CalcError& error) {
        if (!kind.KeepsGoing()) {
          kind.Stop(error, row);
          return false;
        }
        kind.WriteUnreadable(error);
        continue;
      }
      kind.WriteResults();
    } catch (...) {
      kind.DropFrom(kept);
      throw;
    }
  }
  return true;
}

}  // namespace batchcalc
