#!/usr/bin/env bash
# Inputs of many chunks (the tool cuts its input into chunks and computes them at once on several
# threads): the lines come out in input order, each -v note right after the line it explains, and
# a field that cannot be read ends the output although later chunks were computed.
# usage: chunk_order_test.sh [EMULATOR...] PRINT_CHUNK_SIZE BATCHCALC
set -u
emulator=("${@:1:$# - 2}")
print_chunk_size=("${emulator[@]}" "$(realpath "${*: -2:1}")")
tool=("${emulator[@]}" "$(realpath "${*: -1}")")
source "$(dirname "${BASH_SOURCE[0]}")/wine_diagnostics.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
chunk_size=$("${print_chunk_size[@]}" | tr -d '\r')
readonly chunk_size
if ! [[ "$chunk_size" =~ ^[1-9][0-9]*$ ]]; then
  echo "FAIL no chunk size from ${print_chunk_size[*]}: [$chunk_size]"
  exit 1
fi
failures=0

# On one core the reading thread computes each chunk itself; natively, that way is run too. Into a
# regular file every thread writes its chunks at their places; through a pipe, or after what the
# file already holds, the lines must come out the same.
ways=("all cores")
if [ "${#emulator[@]}" -eq 0 ]; then
  ways+=("through a pipe" "after a line in the file")
  command -v taskset > /dev/null && ways+=("one core")
fi

# run NAME EXPECTED_STATUS EXPECTED_FILE ARGS...: standard output and error go to one file, so the
# place of every note among the lines is compared too.
run() {
  local name=$1 status=$2 expected=$3 way got_status
  shift 3
  for way in "${ways[@]}"; do
    case $way in
      "one core") taskset -c 0 "${tool[@]}" "$@" > got 2>&1 ;;
      "through a pipe") "${tool[@]}" "$@" 2>&1 | cat > got ;;
      "after a line in the file") { echo before; "${tool[@]}" "$@"; } > got 2>&1 ;;
      *) "${tool[@]}" "$@" > got 2>&1 ;;
    esac
    got_status=${PIPESTATUS[0]}
    [ "$way" = "after a line in the file" ] && sed -i '1{/^before$/d}' got
    drop_wine_diagnostics got
    if [ "$got_status" != "$status" ] || ! cmp -s got "$expected"; then
      failures=$((failures + 1))
      echo "FAIL $name ($way): status $got_status (want $status)"
      diff "$expected" got | head -10
    fi
  done
}

# Rows of at least four bytes each: more than six chunks.
seq 1 $((6 * chunk_size / 4 + 1)) > numbers
run "seq through A gives its input back" 0 numbers A numbers

# An input that cannot be opened after one of many chunks is told of after all of those lines.
{ cat numbers; echo "$(basename "${tool[-1]}" .exe): cannot open nofile: No such file or directory"; } > expected
run "a missing file after many chunks" 2 expected A numbers nofile

# Rows "N,1" through A/B give N back; "N,0" gives "error" and a note. The rows that fail are the
# last and the first of chunks, and a field that cannot be read starts a chunk in the middle.
sed 's/$/,1/' numbers > rows
last_line_of_chunk() { head -c $(($1 * chunk_size)) rows | wc -l; }
failing="1"
for chunk in 1 2 3; do
  last=$(last_line_of_chunk "$chunk")
  failing="$failing $last $((last + 1))"
done
stop=$(($(last_line_of_chunk 5) + 1))
if (($(wc -c < rows) <= 6 * chunk_size)); then
  echo "FAIL the rows do not fill six chunks of $chunk_size bytes"
  exit 1
fi
awk -v failing="$failing" -v stop="$stop" '
  BEGIN { n = split(failing, f, " "); for (i = 1; i <= n; ++i) fails[f[i]] = 1 }
  NR == stop { print "x,1"; next }
  NR in fails { print NR ",0"; next }
  { print }' rows > rows.tmp && mv rows.tmp rows
awk -v failing="$failing" -v stop="$stop" '
  BEGIN { n = split(failing, f, " "); for (i = 1; i <= n; ++i) fails[f[i]] = 1 }
  NR == stop { print "rows:" NR ": '\''x'\'' is not a valid floating point value."; exit }
  NR in fails { print "error"; print "rows:" NR ": 被0除错误"; next }
  { print NR }' numbers > expected
run "notes in place and a stop across chunks" 1 expected -v 'A/B' rows

# A note after chunks written at their places: the chunks after it are written in order again.
late=$(($(last_line_of_chunk 4) + 1))
awk -v late="$late" 'NR == late { print NR ",0"; next } { print $0 ",1" }' numbers > late_rows
awk -v late="$late" 'NR == late { print "error"; print "late_rows:" NR ": 被0除错误"; next }
  { print }' numbers > expected
run "a note after many chunks" 0 expected -v 'A/B' late_rows

# A file that can grow only so far: it holds the output's first bytes up to its limit, whichever
# thread wrote the bytes after them, and the tool says why it stopped.
if [ "${#emulator[@]}" -eq 0 ]; then
  limit=$((3 * chunk_size / 1024))  # in KiB, which is what ulimit counts here
  status=$(ulimit -f "$limit"; trap '' XFSZ
           "${tool[@]}" A numbers > limited 2> err; echo $?)
  if [ "$status" != 2 ] || ! head -c $((limit * 1024)) numbers | cmp -s - limited ||
     [ "$(cat err)" != "$(basename "${tool[-1]}"): write error: File too large" ]; then
    failures=$((failures + 1))
    echo "FAIL a file too large: status $status, $(wc -c < limited) bytes, $(cat err)"
  fi
fi

[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
