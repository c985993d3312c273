#!/usr/bin/env bash
# Memory runs out at every allocation of a few small runs in turn, once and from then on: each run
# gives its whole output, or stops with status 2 and "batchcalc: out of memory" after a prefix of
# its output in whole lines. Never a crash, never a row computed wrongly ("error" for a number).
# With --long, also an input of several chunks with a note every 400 lines, which takes minutes.
# usage: out_of_memory_test.sh [--long] FAILING_ALLOCATOR BATCHCALC
set -u
long=false
if [ "$1" = --long ]; then
  long=true
  shift
fi
shim=$(realpath "$1")
tool=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
readonly message="batchcalc: out of memory"
failures=0
runs=0
whole=0
stopped=0

# An allocation count may differ a little from run to run, as the worker threads take chunks in
# any order: the failing runs go on a few allocations past the count of the run that succeeded.
readonly beyond=5

# Standard output and error go to one file, so a note's place among the lines is compared too.
run_tool() { LD_PRELOAD=$shim "$tool" "$@" < in > got 2>&1; }

# True when `got` is some whole lines of `expected`, then the message.
stopped_after_prefix() {
  [ "$(tail -n 1 got)" = "$message" ] || return 1
  head -n -1 got > prefix
  cmp -s prefix <(head -c "$(wc -c < prefix)" expected)
}

# check_case NAME STATUS EXPECTED INPUT ARGS...
check_case() {
  local name=$1 status=$2
  printf '%b' "$3" > expected
  printf '%b' "$4" > in
  shift 4
  check_prepared "$name" "$status" "$@"
}

# check_prepared NAME STATUS ARGS...: the same, with the files `in` and `expected` made.
check_prepared() {
  local name=$1 status=$2
  shift 2
  FAILING_ALLOCATOR_COUNT=count run_tool "$@"
  local got_status=$?
  if [ "$got_status" != "$status" ] || ! cmp -s got expected; then
    failures=$((failures + 1))
    echo "FAIL $name: status $got_status (want $status) without failing allocations"
    diff expected got | head -10
    return
  fi
  local count
  count=$(cat count)
  for onward in 0 1; do
    for ((at = 1; at <= count + beyond; ++at)); do
      FAILING_ALLOCATOR_AT=$at FAILING_ALLOCATOR_ONWARD=$onward run_tool "$@"
      got_status=$?
      runs=$((runs + 1))
      if [ "$got_status" = "$status" ] && cmp -s got expected; then
        whole=$((whole + 1))
      elif [ "$got_status" = 2 ] && stopped_after_prefix; then
        stopped=$((stopped + 1))
      else
        failures=$((failures + 1))
        echo "FAIL $name: allocation $at failing (onward: $onward) gave status $got_status"
        diff expected got | head -10
      fi
    done
  done
  echo "$name: $count allocations"
}

printf '1,2\n3,4\n' > data
printf 'A*B-1\n' > formula
# The output's first 30 bytes are two rows: its storage grows just when the second line break is
# appended, after the row's text.
check_case "planned formula" 0 '0.333333333333333\n123456.78901\nerror\n-1.42857142857143E-5\n' \
  '1,3\n123456.78901,1\n\n5,0\n-1,70000\n' 'A/B'
# A letter next to a digit makes the values' digits part of one number: each row is substituted
# and evaluated as text.
check_case "formula evaluated as text" 0 '24\n46\nerror\n' '2,3\n4,5\n1\n' 'A1+B'
check_case "notes of -v" 0 '0.5\nerror\n<stdin>:2: 被0除错误\n2\n' '1,2\n1,0\n4,2\n' -v 'A/B'
# Several formulas that fail on one row leave a note each: memory that runs out between them drops
# the row with the notes it had.
check_case "notes of several formulas on one row" 0 \
  '0.5,2\nerror,error\n<stdin>:2: formula 1: 被0除错误\n<stdin>:2: formula 2: 被0除错误\n' \
  '1,2\n0,0\n' -v -e 'A/B' -e 'B/A'
check_case "data file and formula file" 0 '1\n11\n8\n' '2,4.5\n' -f formula data -
check_case "a field stops the run" 1 "3\n<stdin>:2: 'x' is not a valid floating point value.\n" \
  '1,2\nx\n3,4\n' 'A+B'
# Chunks computed ahead are written while later ones are read: a chunk whose lines cannot all be
# written must be the last one written.
if $long; then
  seq 1 260000 | awk '{ print $1 "," ($1 % 400 == 0 ? 0 : 1) }' > in
  seq 1 260000 | awk '$1 % 400 == 0 { print "error"; print "<stdin>:" $1 ": 被0除错误"; next }
    { print }' > expected
  check_prepared "chunks and notes" 0 -v 'A/B'
fi

echo "$runs runs: $whole gave the whole output, $stopped stopped with \"$message\", $failures failed"
[ "$failures" -eq 0 ]
