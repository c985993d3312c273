#!/usr/bin/env bash
# Rows are independent, so GNU parallel can cut a file into pieces and run the tool on each, here
# or on other machines. On one machine, the pieces' outputs kept in order are the bytes of one run;
# a field that cannot be read stops only its own piece.
# usage: parallel_pieces_test.sh BATCHCALC
set -u
tool=$(realpath "$1")
rows_script=$(realpath "$(dirname "$0")/mixed_rows.awk")
command -v parallel > /dev/null || { echo "FAIL: GNU parallel is not installed (scripts/setup)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# parallel keeps its own files under the home folder.
export HOME=$work
failures=0

awk -v seed=18 -f "$rows_script" > rows
formula='A/B+2*(B+3*C)'

"$tool" "$formula" rows > whole
status=$?
[ "$status" -eq 0 ] && [ "$(wc -l < whole)" -gt 50000 ] && grep -qx error whole ||
  { echo "FAIL: one run (status $status) does not give the rows this test needs"; exit 1; }

# compare_pieces NAME BLOCK: the pieces of about BLOCK bytes, in order, against one run.
compare_pieces() {
  local name=$1 block=$2
  parallel --pipepart -k -a rows --block "$block" -q "$tool" "$formula" > pieces 2> errors
  local status=$?
  if [ "$status" -ne 0 ] || ! cmp -s pieces whole; then
    failures=$((failures + 1))
    echo "FAIL $name: status $status"
    cmp pieces whole
    head -5 errors
  fi
}
compare_pieces "blocks of 16 KiB, many pieces" 16k
compare_pieces "blocks of 200 KiB, a few pieces" 200k
compare_pieces "one piece" 10M

# A field that cannot be read ends one run there; with pieces, the other pieces still run.
awk 'NR == 30000 { print "x,1,2"; next } { print }' rows > bad
"$tool" "$formula" bad > whole 2> /dev/null
[ $? -eq 1 ] || { failures=$((failures + 1)); echo "FAIL: one run does not stop at the bad field"; }
parallel --pipepart -k -a bad --block 100k -q "$tool" "$formula" > pieces 2> errors
status=$?
lines_whole=$(wc -l < whole)
lines_pieces=$(wc -l < pieces)
if [ "$status" -ne 1 ] || ! cmp -s whole <(head -n "$lines_whole" pieces) ||
   [ "$lines_pieces" -le "$lines_whole" ] || ! grep -q "is not a valid floating point value" errors; then
  failures=$((failures + 1))
  echo "FAIL a bad field stops only its piece: status $status, $lines_pieces lines after $lines_whole"
  head -5 errors
fi

[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
