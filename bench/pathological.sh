#!/usr/bin/env bash
# Pathological sizes, with figures: formula length against time (formula_length_bench), and
# batchcalc's time and peak memory for a row of 1,000,000 fields, single 100 MB lines without a
# line break and a 2 GB input. Every result is checked; the inputs are made in a temporary folder
# and deleted afterwards. Needs about 2.2 GB free under ${TMPDIR:-/tmp}.
# usage: bench/pathological.sh [--no-2g]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
bench/build.sh formula_length_bench batchcalc
tool=$build/batchcalc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== Formula length (best of 7 runs each)"
"$build/bench/formula_length_bench"

# measure NAME EXPECTED_OUTPUT_SHA INPUT ARGS...: runs batchcalc ARGS INPUT under /usr/bin/time
# and prints input size, wall time and peak RSS; fails when the status or the output is not right.
measure() {
  local name=$1 expected=$2 input=$3
  shift 3
  /usr/bin/time -v "$tool" "$@" "$input" 2> "$work/time" | sha256sum > "$work/sum" ||
    { echo "FAIL $name: batchcalc failed" >&2; grep -v '^\s' "$work/time" >&2; exit 1; }
  if [ "$(cut -d' ' -f1 "$work/sum")" != "$expected" ]; then
    echo "FAIL $name: unexpected output" >&2
    exit 1
  fi
  local rss wall
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time")
  printf '%-34s input %8.1f MiB  time %9s  peak RSS %7.1f MiB\n' "$name" \
    "$(echo "$(stat -c %s "$input") / 1048576" | bc -l)" "$wall" "$(echo "$rss / 1024" | bc -l)"
}
# repeat_lines LINE BYTES: LINE and a line break over and over, cut to BYTES bytes.
repeat_lines() { { yes "$1" || true; } | head -c "$2"; }
# repeat_text TEXT BYTES: TEXT over and over, cut to BYTES bytes.
repeat_text() { { yes "$1" | tr -d '\n' || true; } | head -c "$2"; }
sha() { printf '%b' "$1" | sha256sum | cut -d' ' -f1; }

echo "== batchcalc: long lines"
seq -s, 1 1000000 > "$work/fields"
measure "row of 1,000,000 fields" "$(sha '27\n')" "$work/fields" 'A+Z'
# 100 MB of "1," with no line break: 52,428,800 fields, the last one 17.
{ repeat_text '1,' 104857598; printf '17'; } > "$work/line-fields"
measure "100 MB line of fields, no break" "$(sha '8\n')" "$work/line-fields" 'A+Z*7'
# 100 MB of spaces around one number, no line break.
{ repeat_text ' ' 52428800; printf '42'; repeat_text ' ' 52428798; } > "$work/line-spaces"
measure "100 MB line of spaces, no break" "$(sha '84\n')" "$work/line-spaces" 'A*2'

echo "== batchcalc: formulas of 4,000,000 characters from a file, 10 rows"
repeat_lines 1 20 > "$work/ones"
{ printf A; repeat_text +A 3999998; } > "$work/sum-formula"
measure "A+A+...+A" "$(repeat_lines 2000000 80 | sha256sum | cut -d' ' -f1)" "$work/ones" \
  -f "$work/sum-formula"
{ repeat_text '(A+' 2999997; printf A; repeat_text ')' 999999; } > "$work/nested-formula"
measure "(A+(A+(...A)))" "$(repeat_lines 1000000 80 | sha256sum | cut -d' ' -f1)" "$work/ones" \
  -f "$work/nested-formula"

if [ "${1:-}" != --no-2g ]; then
  echo "== batchcalc: 2 GiB input"
  rows=$((2147483648 / 12))  # whole lines of 12 bytes
  repeat_lines '12.5,-3,4e2' $((rows * 12)) > "$work/big"
  expected=$(repeat_lines 362.5 $((rows * 6)) | sha256sum | cut -d' ' -f1)
  measure "2 GiB, $rows rows" "$expected" "$work/big" 'A*B+C'
  rm -f "$work/big"
fi
