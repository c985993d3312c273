#!/usr/bin/env bash
# End-to-end runs of the built batchcalc: standard output, standard error and exit status.
# usage: cli_test.sh VERSION [EMULATOR...] BATCHCALC
set -u
version=$1
shift
# Arguments beyond ASCII are UTF-8; Wine reads them in the locale's character set.
export LC_ALL=C.UTF-8
tool=("$@")
tool[-1]=$(realpath "${tool[-1]}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
checks=0
usage='usage: batchcalc [OPTIONS] [--] FORMULA [FILE...]\n       batchcalc [OPTIONS] -f FORMULA_FILE [--] [FILE...]\n'

# check NAME EXPECTED_STATUS EXPECTED_STDOUT EXPECTED_STDERR INPUT ARGS...
check() {
  local name=$1 status=$2 out=$3 err=$4 input=$5
  shift 5
  printf '%b' "$input" > "$work/in"
  (cd "$work" && "${tool[@]}" "$@" < "$work/in" > "$work/out" 2> "$work/err")
  local got_status=$?
  # Wine may print its own diagnostics; only the tool's lines are compared.
  sed -i '/^[0-9a-f]\{4\}:\(err\|fixme\|warn\):/d' "$work/err"
  checks=$((checks + 1))
  if [ "$got_status" != "$status" ] || [ "$(cat "$work/out")" != "$(printf '%b' "$out")" ] ||
     [ "$(cat "$work/err")" != "$(printf '%b' "$err")" ]; then
    failures=$((failures + 1))
    echo "FAIL $name: status $got_status (want $status)"
    echo "  stdout: $(od -c "$work/out" | head -5)"
    echo "  want:   $(printf '%b' "$out" | od -c | head -5)"
    echo "  stderr: $(cat "$work/err")"
    echo "  want:   $(printf '%b' "$err")"
  fi
}

check "rows and blank lines" 0 '3\n7\n' '' '1,2\n\n   \n3,4\n' 'A+B'
check "CR LF line ends and a BOM" 0 '3\n7\n' '' '\xef\xbb\xbf1,2\r\n3,4\r\n' 'A+B'
check "last line without line break" 0 '262\n' '' '12,23,34' 'A+2*（B+3*C）'
check "failed rows give error" 0 '0.5\nerror\n2\n' '' '1,2\n1,0\n4,2\n' 'A/B'
check "verbose names the line" 0 '0.5\nerror\n' '<stdin>:3: 被0除错误\n' '1,2\n\n1,0\n' -v 'A/B'
check "unknown letter" 0 'error\n' '<stdin>:1: 表达式含有未知参数C\n' '1,2\n' --verbose 'A+C'
check "bad field ends the run" 1 '3\n5\n7\n' "<stdin>:4: 'abc' is not a valid floating point value.\n" \
  '1,2\n2,3\n3,4\nabc\n5,6\n' 'A+B'
check "empty field ends the run" 1 '' "<stdin>:1: '' is not a valid floating point value.\n" '1,,2\n' 'A'
check "field beyond the Double range" 1 '1\n' '<stdin>:2: Floating point overflow.\n' '1\n1e400\n' 'A'
check "× ÷ − from a Chinese keyboard are operators" 0 '1.5\n' '' '1,2\n' 'A×B−A÷B'
check "formula after --" 0 '-3\n' '' '3\n' -- '-A'
check "E notation in results" 0 '1E20\n1.5E-5\n' '' '1e10,1e10\n3e-5,0.5\n' 'A*B'
check "negative values" 0 '26\n5\n' '' '-3,23\n-2,3\n' 'B-A'
printf '1,2\n' > "$work/data"
printf '5,6\nx\n' > "$work/bad"
check "files in order" 0 '3\n3\n' '' '' 'A+B' data data
check "standard input among files" 0 '3\n7\n3\n' '' '3,4\n' 'A+B' data - data
printf '1,2\n1,0\n' > "$work/zero"
check "notes count the lines of each file" 0 '0.5\nerror\n0.5\nerror\n' 'zero:2: 被0除错误\nzero:2: 被0除错误\n' \
  '' -v 'A/B' zero zero
check "bad field in a file" 1 '3\n11\n' "bad:2: 'x' is not a valid floating point value.\n" '' 'A+B' data bad data
# A name beyond ASCII reaches the tool as UTF-8 (Windows: from UTF-16) and opens the file it names.
printf '1,2\nx\n' > "$work/数据.csv"
check "file name beyond ASCII" 1 '3\n' "数据.csv:2: 'x' is not a valid floating point value.\n" '' \
  'A+B' 数据.csv
check "missing file" 2 '3\n' 'batchcalc: cannot open nofile: No such file or directory\n' '' 'A+B' data nofile
check "missing formula" 2 '' "batchcalc: missing FORMULA\n$usage" ''
check "unknown option" 2 '' "batchcalc: unknown option '-x'\n$usage" '' -x 'A'
check "formula starting with minus needs --" 2 '' "batchcalc: unknown option '-A'\n$usage" '' '-A'
check "version" 0 "batchcalc $version\\n" '' '' --version
# The formula from a file: the file's text without a leading BOM and one final line break; every
# argument is then a data file.
printf 'A+2*(B+3*C)\n' > "$work/formula"
printf '\xef\xbb\xbfA-B\r\n' > "$work/crlf"
printf 'A+\nB' > "$work/lines"
printf '' > "$work/empty"
check "formula file" 0 '262\n' '' '12,23,34\n' -f formula
check "--formula-file, a file with a BOM and CR LF" 0 '-1\n' '' '1,2\n' --formula-file crlf
check "line breaks inside a formula file" 0 '3\n' '' '1,2\n' -f lines
check "empty formula file" 0 'error\n' '<stdin>:1: 运算符过多或过少\n' '1,2\n' -v -f empty
check "formula file, then data files only" 0 '-1\n3\n-1\n' '' '5,2\n' data -f crlf - data
check "formula file after options end" 0 '-1\n' '' '' -f crlf -- data
check "with a formula file FORMULA is a file" 2 '' 'batchcalc: cannot open A+B: No such file or directory\n' '' \
  -f formula A+B
check "missing formula file" 2 '' 'batchcalc: cannot open nofile: No such file or directory\n' '1\n' -f nofile
check "-f without FILE" 2 '' "batchcalc: missing FILE after '-f'\n$usage" '' A -f
check "--formula-file without FILE" 2 '' "batchcalc: missing FILE after '--formula-file'\n$usage" '' --formula-file
check "two formula files give two columns" 0 '262,-11\n' '' '12,23,34\n' -f formula -f crlf
# A formula far longer than one argument may be (128 KiB on Linux): 300,000 letters.
{ printf A; yes +A | head -n 299999 | tr -d '\n'; } > "$work/long"
check "formula file longer than any argument" 0 '300000\n-300000\n' '' '1\n-1\n' -f long

# Hostile bytes: each ends the run with a message that names the whole field.
check "NUL byte in a field" 1 '' "<stdin>:1: 'a\xef\xbf\xbdb' is not a valid floating point value.\n" \
  'a\x00b\n' 'A'
check "invalid UTF-8 in a field" 1 '2\n' "<stdin>:2: '\xff\xfe' is not a valid floating point value.\n" \
  '2\n\xff\xfe,1\n' 'A'
check "CR-only line ends make one row" 1 '' "<stdin>:1: '2\r3' is not a valid floating point value.\n" \
  '1,2\r3,4\r' 'A+B'

if [ "${#tool[@]}" -eq 1 ]; then
  # Only where the tool runs natively: write errors and a directory given as a file.
  checks=$((checks + 1))
  if printf '1\n' | "${tool[@]}" A > /dev/full 2> "$work/err"; then
    failures=$((failures + 1)); echo "FAIL full disk reported success"
  elif ! grep -q 'write error' "$work/err"; then
    failures=$((failures + 1)); echo "FAIL full disk: $(cat "$work/err")"
  fi
  check "directory as a file" 2 '' 'batchcalc: cannot read .: Is a directory\n' '' 'A' .
  check "directory as the formula file" 2 '' 'batchcalc: cannot read .: Is a directory\n' '' -f .
  checks=$((checks + 1))
  if printf '1\nx\n' | "${tool[@]}" A > /dev/full 2> "$work/err" || ! grep -q 'write error' "$work/err"; then
    failures=$((failures + 1)); echo "FAIL full disk before a bad field: $(cat "$work/err")"
  fi
  checks=$((checks + 1))
  if "${tool[@]}" --help > /dev/full 2> "$work/err" || ! grep -q 'write error' "$work/err"; then
    failures=$((failures + 1)); echo "FAIL help on a full disk: $(cat "$work/err")"
  fi
  printf '1\n' | "${tool[@]}" A >&- 2> "$work/err"
  status=$?
  checks=$((checks + 1))
  if [ "$status" -ne 2 ] || [ "$(cat "$work/err")" != 'batchcalc: write error: Bad file descriptor' ]; then
    failures=$((failures + 1)); echo "FAIL closed standard output: status $status: $(cat "$work/err")"
  fi
  if [ "$(id -u)" -ne 0 ]; then
    printf '1\n' > "$work/secret"
    chmod 000 "$work/secret"
    check "unreadable file" 2 '' 'batchcalc: cannot open secret: Permission denied\n' '' A secret
  else
    echo "SKIP unreadable file: root reads every file"
  fi

  # Regression: a line too long for memory aborted the tool and lost the lines already computed.
  # Under a small address-space limit a line that cannot be held runs out of memory after the
  # lines before it, while a line of 10,000,000 fields needs no memory per field. glibc reserves
  # 64 MiB of address space for each thread's heap: one heap keeps that out of the limit.
  # limited NAME STATUS STDOUT STDERR LONG_LINE [ARGS...]: the input is "1", "2" and LONG_LINE's
  # output; the formula A unless ARGS are given.
  limited() {
    local name=$1 status=$2 out=$3 err=$4 long_line=$5
    shift 5
    [ $# -gt 0 ] || set -- A
    (ulimit -v 200000; { printf '1\n2\n'; eval "$long_line"; } |
       MALLOC_ARENA_MAX=1 "${tool[@]}" "$@" > "$work/out" 2> "$work/err")
    local got_status=$?
    checks=$((checks + 1))
    if [ "$got_status" -ne "$status" ] || [ "$(cat "$work/out")" != "$(printf '%b' "$out")" ] ||
       [ "$(cat "$work/err")" != "$err" ]; then
      failures=$((failures + 1))
      echo "FAIL $name: status $got_status, stdout $(head -c 20 "$work/out" | od -c | head -1), stderr $(head -c 200 "$work/err")"
    fi
  }
  if (ulimit -v 200000 && "${tool[@]}" A < /dev/null) 2> /dev/null; then
    limited "line that cannot be held" 2 '1\n2' 'batchcalc: out of memory' \
      "head -c 300000000 /dev/zero | tr '\\0' 1"
    limited "line of 10,000,000 fields" 0 '1\n2\n1' '' "yes 1, | head -c 29999998 | tr -d '\\n'"
    { printf A; yes +A | head -n 9999999 | tr -d '\n'; } > "$work/huge"
    limited "formula too long for memory" 2 '' 'batchcalc: out of memory' true -f "$work/huge"
  else
    echo "SKIP out of memory: the tool does not start under an address-space limit (sanitizer build)"
  fi

  # A reader that goes away: the tool must neither hang nor report success, whether SIGPIPE
  # kills it or, ignored, makes the write fail.
  seq 1 300000 > "$work/big"
  timeout 60 "${tool[@]}" A "$work/big" 2> "$work/err" | head -1 > /dev/null
  status=${PIPESTATUS[0]}
  checks=$((checks + 1))
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    failures=$((failures + 1)); echo "FAIL closed pipe: status $status: $(cat "$work/err")"
  fi
  status=$(trap '' PIPE
           timeout 60 "${tool[@]}" A "$work/big" 2> "$work/err" | head -1 > /dev/null
           echo "${PIPESTATUS[0]}")
  checks=$((checks + 1))
  if [ "$status" -ne 2 ] || [ "$(cat "$work/err")" != 'batchcalc: write error: Broken pipe' ]; then
    failures=$((failures + 1)); echo "FAIL closed pipe, SIGPIPE ignored: status $status: $(cat "$work/err")"
  fi
  "${tool[@]}" --help > "$work/help" 2>&1
  checks=$((checks + 1))
  grep -q '^usage: batchcalc' "$work/help" || { failures=$((failures + 1)); echo "FAIL help"; }
fi

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
