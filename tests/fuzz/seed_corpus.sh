#!/usr/bin/env bash
# Writes the seed corpus of one fuzz target into a folder, made from the string literals of the
# unit-test tables, so the seeds follow the tables as they change.
# usage: tests/fuzz/seed_corpus.sh TARGET FOLDER
set -euo pipefail
target=$1
out=$2
tests=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"

# Every "..." literal of the given test sources, escapes undone, one per line of the output
# (literals holding a line break are written with it).
literals() {
  grep -oh '"\([^"\\]\|\\.\)*"' "$@" | sed 's/^"//; s/"$//' | sort -u
}

count=0
seed() {
  printf '%b' "$1" > "$out/seed-$count"
  count=$((count + 1))
}

case $target in
  number_fuzz)
    while IFS= read -r text; do seed "$text"; done \
      < <(literals "$tests/calc/number_reading_test.cpp" "$tests/calc/number_text_test.cpp")
    ;;
  expression_fuzz | expression_differential_fuzz)
    while IFS= read -r text; do seed "$text"; done < <(literals "$tests/calc/expression_test.cpp")
    ;;
  formula_fuzz | substitute_differential_fuzz)
    # The rows of the formula tests: the usage example's, a negative value's, five values.
    while IFS= read -r text; do
      for row in 12,23,34 -3,23 1,2,3,4,5 1e20,-1.5e-5; do seed "$row\n$text"; done
    done < <(literals "$tests/calc/formula_test.cpp")
    ;;
  batch_run_differential_fuzz)
    # The formulas of the formula tests over rows that read back exactly, and rows that do not.
    while IFS= read -r text; do
      seed "$text\n12,23,34\n-3,23\n1,2,3,4,5\n0.1,0.12345678901234567,1e20,-1.5e-5\n5,0\n"
    done < <(literals "$tests/calc/formula_test.cpp")
    ;;
  batch_fuzz)
    # Header: the chunk size less one; then the formula line and the data.
    while IFS= read -r text; do
      for formula in 'A+B' 'A/B' 'A+2*（B+3*C）'; do seed "\x07$formula\n$text"; done
    done < <(literals "$tests/batch/batch_run_test.cpp")
    seed '\x00A+B\n\xef\xbb\xbf1,2\r\n3,4\r5,6\n\x00,7\n\xff\xfe,1\n'
    seed '\xffA\n1\n\n  \n2'
    ;;
  sheet_differential_fuzz)
    # Header: the options, the chunk size less one and the decimals; then the formulas and data.
    # Every option alone and all together over the rows of the batch tests, and a spreadsheet's
    # file: a byte order mark, CR LF, a GBK header, a blank line, a row of delimiters, a bad field.
    while IFS= read -r text; do
      for options in '\x00' '\x01' '\x02' '\x04' '\x08' '\x10' '\x20' '\x30' '\x4f'; do
        seed "$options\x07\x02A+B\nA/B\n$text"
      done
    done < <(literals "$tests/batch/batch_run_test.cpp")
    seed '\x9f\x10\x02A*B\nA/B\nA,B\n\xef\xbb\xbf\xca\xfd\t\xb5\xa5\r\n2\t1.005\r\n\r\n\t\r\nx\t1\r\n4\t0\r\n1e20\t1'
    ;;
  csv_differential_fuzz)
    # Header: the options and the chunk size less one; then the formula and the data. The records
    # of the CSV tests under each delimiter and -H -a -k, and the files that Calc wrote.
    while IFS= read -r text; do
      for options in '\x00' '\x03' '\x04' '\x10' '\x27'; do seed "$options\x05A+B\n$text"; done
    done < <(literals "$tests/batch/csv_test.cpp")
    for sheet in "$tests"/cli/calc_sheets/*.csv; do
      { printf '\x03\x20D*E+F\n'; cat "$sheet"; } > "$out/seed-$count"
      count=$((count + 1))
    done
    ;;
  *)
    echo "seed_corpus.sh: unknown target $target" >&2
    exit 2
    ;;
esac
