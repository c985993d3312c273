#!/usr/bin/env bash
# End-to-end runs of batchcalc over UTF-16 text with a byte order mark: each input computes as its
# UTF-8 twin (the same results, messages, line numbers and exit status), its output in UTF-8, or
# with -a in the input's encoding and mark. Text that is not what it says is refused at its line.
# usage: utf16_test.sh [EMULATOR...] BATCHCALC
set -u
export LC_ALL=C.UTF-8
tool=("$@")
tool[-1]=$(realpath "${tool[-1]}")
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/wine_diagnostics.sh"
# Written by LibreOffice Calc from sheets of these rows: "Unicode text" (tab-separated, no quotes,
# as Excel writes it) and UTF-16 CSV:
#   soffice --headless --convert-to 'txt:Text - txt - csv (StarCalc):9,34,65535,1,,0,false' prices.ods
#   soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,65535,1' orders.ods
fixtures=$(realpath "$here/fixtures")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
checks=0
tool_name=$(basename "${tool[-1]}" .exe)

# escaped < FILE: FILE's bytes as printf '%b' reads them back.
escaped() { od -An -tx1 -v | tr -d ' \n' | sed 's/\(..\)/\\x\1/g'; }

fail() {
  failures=$((failures + 1))
  echo "FAIL $*"
}

# to_utf16 le|be: standard input's UTF-8 as UTF-16 with its mark.
to_utf16() {
  case $1 in
    le) printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE ;;
    be) printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE ;;
  esac
}

# Pipes and one core only natively, as in the chunk order test: Wine's processes ignore the
# affinity they start with, and under Wine standard input and output are files.
ways=("file" "standard input")
if [ "${#tool[@]}" -eq 1 ]; then
  ways+=("pipe")
  command -v taskset > /dev/null && ways+=("one core")
fi

# run WAY OUT ARGS...: the tool on sheet.txt, by name, as standard input or through a pipe; its
# standard output into the regular file OUT (where every thread writes at its place) or through a
# pipe.
run() {
  local way=$1 out=$2
  shift 2
  case $way in
    file) "${tool[@]}" "$@" sheet.txt > "$out" 2> err; status=$? ;;
    "standard input") "${tool[@]}" "$@" < sheet.txt > "$out" 2> err; status=$? ;;
    pipe) cat sheet.txt | "${tool[@]}" "$@" 2> err | cat > "$out"; status=${PIPESTATUS[1]} ;;
    "one core") taskset -c 0 "${tool[@]}" "$@" sheet.txt > "$out" 2> err; status=$? ;;
  esac
  drop_wine_diagnostics err
  # Through standard input the messages name <stdin>: the twin's are compared as from the file.
  sed -i 's/^<stdin>:/sheet.txt:/' err
}

# compare NAME STATUS ERR_FILE: the last run's status, got.out against want.out and err against
# ERR_FILE, byte for byte.
compare() {
  checks=$((checks + 1))
  if [ "$status" != "$2" ] || ! cmp -s got.out want.out || ! cmp -s err "$3"; then
    fail "$1: status $status (want $2)"
    echo "  stdout: $(od -c got.out | head -4)"
    echo "  want:   $(od -c want.out | head -4)"
    diff err "$3" | head -4
  fi
}

# twin NAME TWIN_FILE ARGS...: the UTF-8 TWIN_FILE, then its UTF-16 LE and BE forms, each way;
# their outputs must be the twin's, which with -a (given as -a or --append) come in the input's
# encoding with its mark.
twin() {
  local name=$1 twin_file=$2 append=false arg encoding way
  shift 2
  for arg in "$@"; do [[ "$arg" == -a || "$arg" == --append ]] && append=true; done
  cp "$twin_file" sheet.txt
  run file twin.out "$@"
  local twin_status=$status
  cp err twin.err
  for encoding in le be; do
    # No lines, no mark: as a UTF-8 input's mark, it comes only with the lines it belongs to.
    if $append && [ -s twin.out ]; then to_utf16 $encoding < twin.out > want.out; else cp twin.out want.out; fi
    to_utf16 $encoding < "$twin_file" > sheet.txt
    for way in "${ways[@]}"; do
      run "$way" got.out "$@"
      compare "$name ($encoding, $way)" "$twin_status" twin.err
    done
  done
}

# check NAME STATUS STDOUT STDERR INPUT ARGS...: the tool on sheet.txt holding printf '%b' INPUT;
# standard output and error compared byte for byte, each way.
check() {
  local name=$1 want_status=$2 want_out=$3 want_err=$4 way
  printf '%b' "$5" > sheet.txt
  shift 5
  printf '%b' "$want_out" > want.out
  printf '%b' "$want_err" > want.err
  for way in "${ways[@]}"; do
    run "$way" got.out "$@"
    compare "$name ($way)" "$want_status" want.err
  done
}

# The cases, each in UTF-8.
printf '1,2\n\n  \n3,4\n' > rows
printf 'qty,price\r\n2,1.5\r\n\r\n3,x\r\n4,0\r\n' > crlf
printf '名称𠀀,数量\n3,4\n𠀀 beyond U+FFFF,1\n5,6' > pair
printf '王五\t1.005\t2\n\t\t\n3\t2.675\t1\n' > tabs
printf 'a\n1\n' > header_only_line
: > empty
twin "rows and blank lines" rows 'A+B'
twin "-a keeps blank lines" rows -a 'A+B'
twin "-H -a, CR LF stays CR LF" crlf -H -a -k -v -e 'A*B' -e 'A/B'
twin "-H without -a: results in UTF-8" crlf -H -k -v 'A*B'
twin "a field that is not a number stops the run" crlf -H 'A*B'
twin "a surrogate pair in a text column, kept with -a" pair -H -a -k -v 'A*B'
twin "a surrogate pair in the message" pair 'A+B'
twin "-d tab, --decimals, -k" tabs -a -d tab -k -v --decimals 2 -e 'B*C' -e 'B/C'
twin "an empty input" empty -H -a 'A'
twin "a header alone" header_only_line -H -a 'A'

# More than a chunk (64 KiB) of each: chunk boundaries fall inside lines and characters, every
# thread writes at its place into a file, and notes count the lines of the whole input.
awk 'BEGIN {
  print "编号,数量,说明"
  for (i = 1; i <= 40000; i++) {
    if (i > 20000 && i % 997 == 0) print i ",一二三𠀀四五"
    else if (i % 1009 == 0) print ""
    else print i "," (i % 13) / 4 "\r"
  }
}' > many
twin "many chunks" many -H -k 'A*B'
twin "many chunks, -a" many -H -a -k -v -e 'A*B' -e 'A/B'
twin "many chunks, the plain run" many -k 'A-B'
twin "many chunks, a stop far in" many -H -a 'A*B'

# Fixtures as LibreOffice writes them: UTF-16 LE after FF FE, LF line ends.
check "Unicode text from the spreadsheet, -H -a" 1 \
  "$(printf '编号\t数量\t单价\t备注\tB*C\n1\t3\t4.5\t0\t13.5\n2\t2\t10\t1\t20\n3\t1\t2.5\t𠀀 large\terror\n4\t7\t0.1\t2\t0.7\n' | to_utf16 le | escaped)" \
  "sheet.txt:4: '𠀀 large' is not a valid floating point value.\n" \
  "$(escaped < "$fixtures/prices-unicode-text.txt")" \
  -H -a -k -v -d tab 'B*C'
iconv -f UTF-16 -t UTF-8 "$fixtures/orders-utf16.csv" > orders
twin "UTF-16 CSV from the spreadsheet" orders -H -a -e 'B*C' -e 'C/B' --decimals 2
# The fixture's bytes as the spreadsheet wrote them, not as iconv would: compared whole.
cp "$fixtures/orders-utf16.csv" sheet.txt
run file got.out -H 'B*C'
checks=$((checks + 1))
printf 'B*C\n13.5\n3\n-2.01\n' > want.out
cmp -s got.out want.out || fail "UTF-16 CSV from the spreadsheet, -H: $(od -c got.out | head -3)"

# Where the text is not what it says.
check "a mark alone" 0 '' '' '\xff\xfe' -H -a 'A'
check "a BE mark alone" 0 '' '' '\xfe\xff' 'A'
check "an odd last byte" 1 '3\n' \
  "sheet.txt:2: not UTF-16 text: it ends in the middle of a character (an odd number of bytes)\n" \
  '\xff\xfe3\0\n\x004' 'A'
check "an odd last byte after a line break" 1 '\xff\xfe3\x00,\x003\x00\n\x00' \
  "sheet.txt:2: not UTF-16 text: it ends in the middle of a character (an odd number of bytes)\n" \
  '\xff\xfe3\0\n\x00\x34' -a 'A'
check "a lone high surrogate" 1 '1\n' "sheet.txt:2: not UTF-16 text: a lone surrogate 0xD83D\n" \
  '\xff\xfe1\0\n\x002\0\x3d\xd8\n\x003\0\n\x00' 'A'
check "a lone low surrogate, BE" 1 '1\n' "sheet.txt:2: not UTF-16 text: a lone surrogate 0xDE00\n" \
  '\xfe\xff\x001\0\n\xde\x00\0\n\x003\0\n' 'A'
check "a lone surrogate under -k is no field: the run stops" 1 'error\n' \
  "sheet.txt:2: not UTF-16 text: a lone surrogate 0xD800\n" '\xff\xfex\0\n\0\x00\xd8\n\x003\0\n\x00' -k 'A'

# With --csv the run stops before the record of a lone surrogate, not inside its quotes.
check "--csv, a lone surrogate on a record's second line" 1 '3\n' \
  "sheet.txt:2: not UTF-16 text: a lone surrogate 0xD800\n" \
  '\xff\xfe1\0,\x002\0\n\x003\0,\0"\0x\0\n\0y\0\x00\xd8"\0\n\0' -c 'A+B'

# NUL bytes without a mark: UTF-16 saved without it, or no text at all, are refused at the first
# line that shows it; a NUL between other bytes of a field is that field's, as it always was.
check "UTF-16 LE without its mark" 1 '' \
  "sheet.txt:1: NUL bytes: not text, or UTF-16 text saved without its byte order mark\n" \
  '5\0\n\x006\0\n\x00' 'A'
check "UTF-16 BE without its mark" 1 '' \
  "sheet.txt:1: NUL bytes: not text, or UTF-16 text saved without its byte order mark\n" \
  '\x001\0,\x002\0\n' -a 'A+B'
check "UTF-16 LE without its mark after Chinese" 1 '' \
  "sheet.txt:1: NUL bytes: not text, or UTF-16 text saved without its byte order mark\n" \
  '\x8bs,\x00\n\x001\x00' -k 'A'
check "NUL bytes after good lines" 1 '1\n2\n' \
  "sheet.txt:3: NUL bytes: not text, or UTF-16 text saved without its byte order mark\n" \
  '1\n2\n\0\0\0\0\n3\n' 'A'
check "a NUL among blanks at a line's end" 1 '1\n' \
  "sheet.txt:2: NUL bytes: not text, or UTF-16 text saved without its byte order mark\n" \
  '1\n2 \0\r\n' 'A'
check "a NUL inside a field is the field's" 1 '' "sheet.txt:1: 'a\xef\xbf\xbdb' is not a valid floating point value.\n" \
  'a\0b\n' 'A'
check "a NUL inside a field, UTF-16" 1 '' "sheet.txt:1: 'a\xef\xbf\xbdb' is not a valid floating point value.\n" \
  '\xff\xfea\0\0\0b\0\n\0' 'A'
head -c 100000 /dev/zero > sheet.txt
run file got.out A
checks=$((checks + 1))
if [ "$status" != 1 ] || [ -s got.out ] ||
   [ "$(cat err)" != "sheet.txt:1: NUL bytes: not text, or UTF-16 text saved without its byte order mark" ]; then
  fail "a file of NUL bytes: status $status: $(cat err)"
fi
# A program's bytes, which would give numbers where its lines hold digits between NULs.
printf '\x7fELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\n7\n' > sheet.txt
run file got.out A
checks=$((checks + 1))
[ "$status" = 1 ] && [ ! -s got.out ] || fail "a binary file: status $status: $(od -c got.out | head -2)"

# Several inputs: without -a the output is UTF-8; with -a it takes the first input's encoding and
# mark, and the lines of the others are converted to it.
printf '1,2\n' | to_utf16 le > le
# --csv over UTF-16: the records of the CSV tests (quotes, doubled quotes, a quoted delimiter, a
# quoted CR LF, empty fields, blanks around quotes, a field beyond Z, a record shorter than the
# formula names), as their UTF-8 twins; a record's line breaks and its quote that never closes,
# across many chunks, where the reading thread finds the records' ends in UTF-16.
printf '%b' 'id,名字,A,B\r\n1,"10",2,"x"\r\n2,"a""b",3,4\r\n3,"1,5",4,5\r\n4,"多\r\n行",5,6\r\n5,,6,7\r\n6, "7" , 8 ,"9"\r\n7,"𠀀, 😀",8\r\n' > records
twin "--csv records" records -c -H -a -k -v -e 'C+D' -e 'A*C'
printf '%b' "$(seq -s, 1 26),\"beyond Z\"\n" > beyond
twin "--csv, a field beyond Z" beyond -c -a 'Z*A'
printf '%b' '1,2\n"a;b";x\n' > semicolons
twin "--csv -d ;" semicolons -c -a -d ';' -k 'A+B'
awk 'BEGIN {
  for (i = 1; i <= 30000; i++) printf "%d,\"名 %d\n说 \"\"%d\"\"\",%d\n", i, i, i, i % 7
  print "30001,\"never closes\n1,2"
}' > records_many
twin "--csv, records across chunks" records_many -c -a 'A+C'
twin "--csv, records across chunks, the plain output" records_many -c -v 'A+C'

printf '3,4\n' | to_utf16 be > be
printf '5,6\n' > utf8
printf '\xca\xfd,7\n' > gbk
check_files() {
  local name=$1 want_status=$2 want_out=$3 want_err=$4
  shift 4
  "${tool[@]}" "$@" > got.out 2> err
  status=$?
  drop_wine_diagnostics err
  printf '%b' "$want_out" > want.out
  printf '%b' "$want_err" > want.err
  compare "$name" "$want_status" want.err
}
check_files "LE, BE and UTF-8 inputs" 0 '3\n7\n11\n' '' 'A+B' le be utf8
check_files "-a, LE first: every line in LE" 0 \
  "$(printf '1,2,3\n3,4,7\n5,6,11\n' | to_utf16 le | escaped)" '' \
  -a 'A+B' le be utf8
check_files "-a, UTF-8 first: every line in UTF-8" 0 '5,6,11\n1,2,3\n3,4,7\n' '' -a 'A+B' utf8 le be
check_files "-a, UTF-16 first, then GBK text: refused at its line" 1 \
  "$(printf '1,2,3\n' | to_utf16 le | escaped)" \
  'gbk:1: not UTF-8 text, which the UTF-16 output of the first input cannot hold\n' -a -k 'A+B' le gbk utf8
check_files "GBK after UTF-16 without -a is read as ever" 1 '3\nerror\n11\n' '' -k 'A+B' le gbk utf8

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
