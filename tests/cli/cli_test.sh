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
source "$(dirname "${BASH_SOURCE[0]}")/wine_diagnostics.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
checks=0
# The tool names itself as started: batchcalc, or batchcalc-cli on Windows (where batchcalc would
# start the window, BatchCalc.exe).
tool_name=$(basename "${tool[-1]}" .exe)
usage_of() { printf 'usage: %s [OPTIONS] [--] FORMULA [FILE...]\\n       %s [OPTIONS] -f FORMULA_FILE [--] [FILE...]\\n' "$1" "$1"; }
usage=$(usage_of "$tool_name")

# same FILE TEXT: whether FILE holds the bytes of printf '%b' TEXT, line breaks included: a final
# line break, a byte order mark and CR LF all matter to what reads the output.
same() {
  printf '%b' "$2" > "$work/want"
  cmp -s "$1" "$work/want"
}

# check NAME EXPECTED_STATUS EXPECTED_STDOUT EXPECTED_STDERR INPUT ARGS...: the tool run with ARGS
# in $work on INPUT; its standard output and error compared byte for byte.
check() {
  local name=$1 status=$2 out=$3 err=$4 input=$5
  shift 5
  printf '%b' "$input" > "$work/in"
  (cd "$work" && "${tool[@]}" "$@" < "$work/in" > "$work/out" 2> "$work/err")
  local got_status=$?
  drop_wine_diagnostics "$work/err"
  checks=$((checks + 1))
  if [ "$got_status" != "$status" ] || ! same "$work/out" "$out" || ! same "$work/err" "$err"; then
    failures=$((failures + 1))
    echo "FAIL $name: status $got_status (want $status)"
    echo "  stdout: $(od -c "$work/out" | head -8)"
    echo "  want:   $(printf '%b' "$out" | od -c | head -8)"
    echo "  stderr: $(od -c "$work/err" | head -8)"
    echo "  want:   $(printf '%b' "$err" | od -c | head -8)"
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
check "。 from a Chinese input method is the point" 0 '3\n' '' '2\n' 'A*1。5'
# A character that cannot belong to a formula is left out, as the formula language says, and the
# tool says so: a notice for each formula that lost one, the results and the status as ever.
one_left_out() { printf "$tool_name: formula '%s' computed without '%s' (not a formula character)" "$1" "$2"; }
check "a left-out character is named" 0 '122\n' "$(one_left_out 'A^2' '^')\n" '12\n' 'A^2'
check "a left-out character, with a bad field after" 1 '12\n' \
  "$(one_left_out 'A%' '%')\n<stdin>:2: 'x' is not a valid floating point value.\n" '12\nx\n' 'A%'
check "a notice for each formula" 0 '122,12,3\n' "$(one_left_out 'A^2' '^')\n$(one_left_out 'A%' '%')\n" \
  '12\n' -e 'A^2' -e 'A%' -e '=A/4'
check "characters beyond ASCII, each once" 0 '35\n' \
  "$tool_name: formula 'A的值+B的' computed without '的' '值' (not formula characters)\n" '12,23\n' 'A的值+B的'
check "blanks and a leading = are no notice" 0 '35\n' '' '12,23\n' ' = A +　B '
printf 'A+B;\n' > "$work/semicolon.txt"
check "a formula from a file is named as written there" 0 '3\n' "$(one_left_out 'A+B;' ';')\n" '1,2\n' \
  -f semicolon.txt
long_formula="A$(printf '+0%.0s' {1..150})^"
check "a long formula is named by its first 200 bytes" 0 '12\n' \
  "$tool_name: formula '${long_formula:0:200}' (the first 200 of 302 bytes) computed without '^' (not a formula character)\n" \
  '12\n' "$long_formula"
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
check "missing file" 2 '3\n' "$tool_name: cannot open nofile: No such file or directory\n" '' 'A+B' data nofile
check "missing formula" 2 '' "$tool_name: missing FORMULA\n$usage" ''
check "unknown option" 2 '' "$tool_name: unknown option '-x'\n$usage" '' -x 'A'
# Started by another name, the tool says that name: in its usage, its help and its messages.
extension=
[[ "${tool[-1]}" == *.exe ]] && extension=.exe
cp "${tool[-1]}" "$work/calc-copy$extension"
renamed=("${tool[@]}")
renamed[-1]=$work/calc-copy$extension
started_as=("${tool[@]}")
tool=("${renamed[@]}")
check "another name in messages" 2 '' "calc-copy: unknown option '-x'\n$(usage_of calc-copy)" '' -x
check "another name in the version" 0 "calc-copy $version\\n" '' '' --version
tool=("${started_as[@]}")
"${renamed[@]}" --help > "$work/help" 2> /dev/null
checks=$((checks + 1))
if ! grep -q '^usage: calc-copy \[OPTIONS\]' "$work/help" || ! grep -q ': calc-copy -- -A+B data.csv$' "$work/help" ||
   grep -q batchcalc "$work/help"; then
  failures=$((failures + 1)); echo "FAIL help under another name: $(cat "$work/help")"
fi
# The help's examples quote formulas as the tool's shell needs: the Windows command prompt keeps
# single quotes, so there they are double ones.
quote="'"
[[ -n "$extension" ]] && quote='"'
checks=$((checks + 1))
if ! grep -qF -- "--decimals 2 ${quote}B*C${quote} prices.txt" "$work/help" || grep -q '`' "$work/help"; then
  failures=$((failures + 1)); echo "FAIL the help's examples do not quote with $quote: $(cat "$work/help")"
fi
check "formula starting with minus needs --" 2 '' "$tool_name: unknown option '-A'\n$usage" '' '-A'
check "version" 0 "$tool_name $version\\n" '' '' --version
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
check "with a formula file FORMULA is a file" 2 '' "$tool_name: cannot open A+B: No such file or directory\n" '' \
  -f formula A+B
check "missing formula file" 2 '' "$tool_name: cannot open nofile: No such file or directory\n" '1\n' -f nofile
check "-f without FILE" 2 '' "$tool_name: missing FILE after '-f'\n$usage" '' A -f
check "--formula-file without FILE" 2 '' "$tool_name: missing FILE after '--formula-file'\n$usage" '' --formula-file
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

# The spreadsheet options.
# -d
check "-d tab" 0 '3\n7\n' '' '1\t2\n3\t4\n' -d tab 'A+B'
check "-d \\\\t and --delimiter" 0 '3\n' '' '1\t2\n' -d '\t' 'A+B'
check "--delimiter ;" 0 '1.5\n' '' '1.5;2\n' --delimiter ';' 'A'
check "-d ; leaves a comma in the field" 1 '' "<stdin>:1: '1,5' is not a valid floating point value.\n" \
  '1,5;2\n' -d ';' 'A'
# Trimming takes blanks off a row's ends, but not the tabs that separate its empty first fields.
check "-d tab keeps an empty first field" 1 '' "<stdin>:1: '' is not a valid floating point value.\n" \
  '\t2\t3\n' -d tab 'A'
check "-d tab, blanks and CR around the row" 0 '5\n' '' ' 2\t3 \r\n' -d tab 'A+B'
check "-d tab, results separated by tabs" 0 '3\t-1\n' '' '1\t2\n' -d tab -e 'A+B' -e 'A-B'
for bad in 5 . + - e E ' '; do
  check "-d '$bad' can be part of a number" 2 '' "$tool_name: the delimiter '$bad' can be part of a number\n$usage" \
    '' -d "$bad" 'A'
done
check "-d of two characters" 2 '' "$tool_name: the delimiter must be one ASCII character or tab, not ';;'\n$usage" \
  '' -d ';;' 'A'
check "-d of a full-width semicolon" 2 '' \
  "$tool_name: the delimiter must be one ASCII character or tab, not '；'\n$usage" '' -d '；' 'A'
check "-d without CHAR" 2 '' "$tool_name: missing CHAR after '-d'\n$usage" '' 'A' -d

# -H: each FILE's first line is a header; one header line is written, the formulas' names.
check "-H" 0 'A+B\n3\n' '' 'x,y\n1,2\n' -H 'A+B'
check "--header, a GBK header" 0 'A*B\n6\n' '' '\xca\xfd\xc1\xbf,\xb5\xa5\xbc\xdb\n2,3\n' --header 'A*B'
printf 'qty,price\n1,2\n' > "$work/one"
printf 'qty,price\r\n5,6\r\n' > "$work/two"
check "-H over several files: one header" 0 'A+B\n3\n11\n3\n' '' '' -H 'A+B' one two one
check "-H with standard input among files" 0 'A+B\n3\n7\n' '' 'head\n3,4\n' -H 'A+B' one -
check "-H names quoted as RFC 4180" 0 '"A,B","""A""",A;B\n12,1,12\n' \
  "$(one_left_out 'A,B' ',')\n$tool_name: formula '\"A\"' computed without '\"' (not a formula character)\n$(one_left_out 'A;B' ';')\n" \
  'h\n1,2\n' -H -e 'A,B' -e '"A"' -e 'A;B'
check "-H, a formula with a line break" 0 '"A+\nB"\n3\n' '' 'h\n1,2\n' -H -f lines
check "-H, header only" 0 'A\n' '' 'h\n' -H 'A'
check "-H, no input" 0 '' '' '' -H 'A'
check "-H, lines count from the header" 1 'A\n1\n' "<stdin>:3: 'x' is not a valid floating point value.\n" \
  'h\n1\nx\n' -H 'A'

# -a: every line as read, then the results; blank lines stay; each line keeps its break.
check "-a" 0 '1,2,3\n\n  \n3,4,7\n' '' '1,2\n\n  \n3,4\n' -a 'A+B'
check "--append, CR LF stays CR LF" 0 '1,2,3\r\n\r\n3,4,7\r\n' '' '1,2\r\n\r\n3,4\r\n' --append 'A+B'
check "-a, mixed line breaks" 0 '1,1\r\n2,2\n' '' '1\r\n2\n' -a 'A'
check "-a, last line without a break" 0 '1,2,3\n' '' '1,2' -a 'A+B'
check "-a, a byte order mark is kept" 0 '\xef\xbb\xbf1,2,3\n' '' '\xef\xbb\xbf1,2\n' -a 'A+B'
check "-a, spaces and tabs of the line as read" 0 ' 1, 2\t,3\n' '' ' 1, 2\t\n' -a 'A+B'
check "-a, failed rows" 0 '1,0,error\n4,2,2\n' '' '1,0\n4,2\n' -a 'A/B'
check "-a stops at a field that is not a number" 1 '1,1\n' "<stdin>:2: 'x' is not a valid floating point value.\n" \
  '1\nx\n2\n' -a 'A'
check "-a, GBK text passes through" 1 '\xc6\xbb\xb9\xfb,2,error\n3,3,6\n' \
  "<stdin>:1: '\xc6\xbb\xb9\xfb' is not a valid floating point value.\n" '\xc6\xbb\xb9\xfb,2\n3,3\n' -a -k -v 'A+B'
check "-H -a" 0 'qty,price,A*B\n1,2,2\n' '' '' -H -a 'A*B' one
check "-H -a, the first file's header with its CR LF" 0 'qty,price,A*B\r\n5,6,30\r\n1,2,2\n' '' '' -H -a 'A*B' two one
check "-H -a, a BOM of the first file" 0 '\xef\xbb\xbfh,A\n1,1\n' '' '\xef\xbb\xbfh\n1\n' -H -a 'A'
check "-H without -a writes no BOM" 0 'A\n1\n' '' '\xef\xbb\xbfh\n1\n' -H 'A'
check "a BOM of a later file is not copied" 0 '1,2,3\n1,2,3\n' '' '\xef\xbb\xbf1,2\n' -a 'A+B' data -

# -e and -f: one column each, in their order.
check "-e three times" 0 '3,-1,0.5\n1,1,error\n' '' '1,2\n1,0\n' -e 'A+B' -e 'A-B' -e 'A/B'
check "-e and -f in their order" 0 '262,-11,262,35\n' '' '12,23,34\n' -f formula -e 'A-B' -f formula -e A+B
check "one -e is the plain run" 0 '2\nerror\n' '<stdin>:2: 被0除错误\n' '1,2\n1,0\n' -v -e 'A+B/B'
check "-v names the failed formula" 0 '1,error,error\n' \
  '<stdin>:1: formula 2: 被0除错误\n<stdin>:1: formula 3: 表达式含有未知参数C\n' '1,0\n' -v -e 'A' -e 'A/B' -e 'C'
check "-e, files follow" 0 '3\n3\n' '' '' -e 'A+B' data data

# --decimals: exactly N digits, rounded half away from zero from the 15-digit text.
check "--decimals 2" 0 '1.01\n2.68\n100000000000000000000.00\n0.00\n-1.01\n0.00\nerror\n3.00\n' '' \
  '1.005,1\n2.675,1\n1e20,1\n-0.001,1\n-1.005,1\n1.5e-5,1\n1,0\n3,1\n' --decimals 2 'A/B'
check "--decimals 0" 0 '3\n-3\n0\n1\n' '' '2.5\n-2.5\n0.4\n0.5\n' --decimals 0 'A'
check "--decimals 15" 0 '0.333333333333333\n1.000000000000000\n' '' '1,3\n3,3\n' --decimals 15 'A/B'
check "--decimals out of range" 2 '' "$tool_name: --decimals takes a whole number from 0 to 15, not '16'\n$usage" \
  '' --decimals 16 'A'

# -k: a field that is not a number makes its row "error" in every column; exit status 1 at the end.
check "-k" 1 '3\nerror\nerror\nerror\nerror\n7\n' '' '1,2\nabc\n,,\n1,\n1e400,1\n3,4\n' -k 'A+B'
check "-k -v" 1 '3\nerror\nerror\nerror\nerror\n7\n' \
  "<stdin>:2: 'abc' is not a valid floating point value.\n<stdin>:3: '' is not a valid floating point value.\n<stdin>:4: '' is not a valid floating point value.\n<stdin>:5: Floating point overflow.\n" \
  '1,2\nabc\n,,\n1,\n1e400,1\n3,4\n' --keep-going -v 'A+B'
check "-k, every column" 1 'error,error\n' '' 'x\n' -k -e A -e A+1
check "-k, nothing wrong" 0 '2\nerror\n' '' '1,2\n1,0\n' -k 'A+B/B'
check "-k over several files" 1 '3\n11\nerror\n3\n' "bad:2: 'x' is not a valid floating point value.\n" '' \
  -k -v 'A+B' data bad data


# --csv: records as spreadsheets write them, -a writing each record as read, every byte of it.
check "-c, quotes around numbers" 0 '"10","2",12\n' '' '"10","2"\n' -c -a 'A+B'
check "--csv, a doubled quote" 0 '"a""b",3,3\n' '' '"a""b",3\n' --csv -a 'B'
check "-c, a quoted delimiter" 0 '"1,5",2,2\n' '' '"1,5",2\n' -c -a 'B'
check "-c, a quoted CR LF" 0 '"x\r\ny",4,4\r\n"",5,5\r\n' '' '"x\r\ny",4\r\n"",5\r\n' -c -a 'B'
check "-c, a quote that never closes" 1 '1,2,1\n' \
  '<stdin>:2: A double quote opens a field here that never closes: the rest of the input is that field.\n' \
  '1,2\n3,"x\n4,5\n' -c -a 'A'
check "-c, empty fields not named" 0 ',,3,3\n' '' ',,3\n' -c -a 'C'
check "-c, an empty field named" 1 '' "<stdin>:1: '' is not a valid floating point value.\n" '1,,3\n' -c 'B'
check "-c -k, an empty quoted field named" 1 '1,"",3,error\n' '' '1,"",3\n' -c -k -a 'B'
check "-c, spaces around quotes" 0 ' "10" , "2" ,20\n' '' ' "10" , "2" \n' -c -a 'A*B'
check "-c, a field beyond Z" 0 "$(seq -s, 1 26),\"x, y\",27\n" '' "$(seq -s, 1 26),\"x, y\"\n" -c -a 'Z+A'
check "-c, a record shorter than the formula names" 0 '1,2,error\n' '<stdin>:1: 表达式含有未知参数C\n' \
  '1,2\n' -c -a -v 'C'
check "-c, text, dates, percents and money pass" 0 'A-1,"Smith, John",2024-01-15,13.00%,"1,234.50",¥9,3,3,9\n' '' \
  'A-1,"Smith, John",2024-01-15,13.00%,"1,234.50",¥9,3,3\n' -c -a 'G*H'
check "-c, a named field that is text" 1 '1,1,2\n' "<stdin>:2: 'Smith, John' is not a valid floating point value.\n" \
  '1,1\n"Smith, John",1\n' -c -a 'A+B'
check "-c, lines count from each record's first line" 1 '"a\nb",1,1\n' \
  "<stdin>:3: 'x' is not a valid floating point value.\n" '"a\nb",1\n"c",x\n' -c -a 'B'
check "-c -H, a quoted header with a line break" 0 '"h\n1",h2,A+B\n1,2,3\n' '' '"h\n1",h2\n1,2\n' -c -H -a 'A+B'
check "-c -H, a header whose quote never closes" 1 '' \
  '<stdin>:1: A double quote opens a field here that never closes: the rest of the input is that field.\n' \
  '"h\n1,2\n' -c -H 'A'
check "-c -d tab, a quoted tab" 0 '"1\t2"\t3\t3\n' '' '"1\t2"\t3\n' -c -d tab -a 'B'
check "-c -d ;, a quoted semicolon and comma" 0 '"x;y";"3,5";3;3\n' '' '"x;y";"3,5";3\n' -c -d ';' -a 'C'
check "-c --decimals, two formulas" 0 '"1.005",2,1.01,2.01\n' '' '"1.005",2\n' -c -a --decimals 2 -e A -e A*B
check "-c, a byte order mark" 0 '\xef\xbb\xbf"1",2,3\n' '' '\xef\xbb\xbf"1",2\n' -c -a 'A+B'
check "-c, values as they would show" 0 '0\n' '' '1234567890123456,1234567890123455\n' -c 'A-B'

# A field that cannot be read says what would read it, on standard error only.
check "a tab in a field names -d tab" 1 '' \
  "<stdin>:1: '1\t2' is not a valid floating point value. The fields seem to be separated by tabs: -d tab reads them.\n" \
  '1\t2\n' 'A'
check "a tab in a field under -a names -d tab" 1 '' \
  "<stdin>:1: 'x\t2' is not a valid floating point value. The fields seem to be separated by tabs: -d tab reads them.\n" \
  'x\t2\n' -a 'A'
check "with -d no tab hint" 1 '' "<stdin>:1: '1\t2' is not a valid floating point value.\n" '1\t2;3\n' -d ';' 'A'
check "a quoted field names --csv" 1 '' \
  "<stdin>:1: '\"10\"' is not a valid floating point value. A field in double quotes is read with --csv.\n" \
  '"10",2\n' 'A+B'
check "a quoted field under -k -v names --csv" 1 'error\n' \
  "<stdin>:1: '\"a\"' is not a valid floating point value. A field in double quotes is read with --csv.\n" \
  ' "a",2\n' -k -v 'A+B'
check "with --csv no quote hint" 1 '' "<stdin>:1: 'a' is not a valid floating point value.\n" '"a",2\n' -c 'A+B'

# Files that LibreOffice Calc wrote (tests/cli/calc_sheets: orders.fods converted with
# soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1', 59 and 9 for the
# semicolon and the tab): text, a date, a percent, money, a note with a quote and a line break.
calc_sheets=$(dirname "${BASH_SOURCE[0]}")/calc_sheets
cp "$calc_sheets"/orders_*.csv "$work"
orders_rows() { # DELIMITER RESULTS...: the sheet's rows after its header, with their results
  local d=$1
  printf '%s' "\"A-001\"$d\"Smith, John\"${d}2024-01-15${d}3${d}4.5${d}13.00%${d}"
  [ "$d" = , ] && printf '"1,234.50"' || printf '1,234.50'
  printf '%s' "$d\"say \"\"hi\"\"; then\\ncall back\"$d$2\\n"
  printf '%s' "\"A-002\"$d\"王五\"${d}2024-01-16${d}2${d}10${d}0.00%${d}20.00$d\"\\ttab\\tinside, and a comma\"$d$3\\n"
  printf '%s' "\"A-003\"$d\"\"\"Quoted\"\" Ltd.\"${d}2024-01-17${d}1234567890123456${d}0.1$d$d$d\"x;y\"$d$4\\n"
}
orders_header() { printf '"订单号"%s"客户"%s"日期"%s"数量"%s"单价"%s"折扣"%s"金额"%s"备注"%s' "$1" "$1" "$1" "$1" "$1" "$1" "$1" "$1"; }
check "Calc's comma CSV" 0 "$(orders_header ,)D*E\n$(orders_rows , 13.5 20 123456789012346)" '' '' \
  -c -H -a 'D*E' orders_comma.csv
check "Calc's semicolon CSV" 0 "$(orders_header ';')D*E\n$(orders_rows ';' 13.5 20 123456789012346)" '' '' \
  --csv -H -a -d ';' 'D*E' orders_semicolon.csv
check "Calc's tab CSV, two formulas" 0 \
  "$(orders_header '\t')D*E\tD-E\n$(orders_rows '\t' '13.5\t-1.5' '20\t-8' '123456789012346\t1.23456789012346E15')" \
  '' '' -c -H -a -d tab -e 'D*E' -e 'D-E' orders_tab.csv
check "Calc's CSV without -a" 0 'D*E\n13.5\n20\n123456789012346\n' '' '' -c -H 'D*E' orders_comma.csv

# Records with quoted line breaks across many chunks, on every core, through a pipe and a file.
awk 'BEGIN { for (i = 1; i <= 40000; i++) printf "%d,\"name, %d\nsaid \"\"hi\"\"\",%d\r\n", i, i, i % 7 }' \
  > "$work/records.csv"
awk 'BEGIN { RS = "\r\n"; ORS = "" } { split($0, f, ","); printf "%s,%d\r\n", $0, f[1] + f[4] }' \
  "$work/records.csv" > "$work/records_want"
for source in pipe file; do
  if [ $source = pipe ]; then
    (cd "$work" && "${tool[@]}" -c -a 'A+C' < records.csv > records_out 2> records_err)
  else
    (cd "$work" && "${tool[@]}" -c -a 'A+C' records.csv > records_out 2> records_err)
  fi
  status=$?
  drop_wine_diagnostics "$work/records_err"
  checks=$((checks + 1))
  if [ $status -ne 0 ] || ! cmp -s "$work/records_out" "$work/records_want" || [ -s "$work/records_err" ]; then
    failures=$((failures + 1)); echo "FAIL -c -a, records across chunks through a $source: status $status"
  fi
done

# A field quoted in a message is cut to its first 200 bytes, with its length.
long_field=$(printf '7%.0s' $(seq 1 300))x
check "long field cut in the message" 1 '1\n' \
  "<stdin>:2: '$(printf '7%.0s' $(seq 1 200))' (the first 200 of 301 bytes) is not a valid floating point value.\n" \
  "1\n$long_field\n" 'A'
check "long field cut under -k -v" 1 'error\n' \
  "<stdin>:1: '$(printf '7%.0s' $(seq 1 200))' (the first 200 of 301 bytes) is not a valid floating point value.\n" \
  "$long_field\n" -k -v -d ';' 'A'

# All of them together, over a file as a spreadsheet writes it: a byte order mark, CR LF, a GBK
# header, a blank line, a row of only delimiters, a field that is not a number and a failed formula.
printf '\xef\xbb\xbf\xca\xfd\xc1\xbf\t\xb5\xa5\xbc\xdb\r\n2\t1.005\r\n\r\n3\t2.675\r\n\t\r\nx\t1\r\n4\t0\r\n' > "$work/sheet.txt"
check "all the options together" 1 \
  '\xef\xbb\xbf\xca\xfd\xc1\xbf\t\xb5\xa5\xbc\xdb\tA*B\tA/B\r\n2\t1.005\t2.01\t1.99\r\n\r\n3\t2.675\t8.03\t1.12\r\n\t\terror\terror\r\nx\t1\terror\terror\r\n4\t0\t0.00\terror\r\n' \
  "sheet.txt:5: '' is not a valid floating point value.\nsheet.txt:6: 'x' is not a valid floating point value.\nsheet.txt:7: formula 2: 被0除错误\n" \
  '' -H -a -d tab -e 'A*B' -e 'A/B' -k --decimals 2 -v sheet.txt

# A folder is said to be one, on Windows too, whose C library calls it "Permission denied".
mkdir "$work/目录"
check "a folder as a file" 2 '' "$tool_name: cannot read 目录: Is a directory\n" '' 'A' 目录
check "a folder as the formula file" 2 '' "$tool_name: cannot read 目录: Is a directory\n" '' -f 目录

if [ "${#tool[@]}" -eq 1 ]; then
  # Only where the tool runs natively: write errors and a directory given as a file.
  checks=$((checks + 1))
  if printf '1\n' | "${tool[@]}" A > /dev/full 2> "$work/err"; then
    failures=$((failures + 1)); echo "FAIL full disk reported success"
  elif ! grep -q 'write error' "$work/err"; then
    failures=$((failures + 1)); echo "FAIL full disk: $(cat "$work/err")"
  fi
  check "directory as a file" 2 '' "$tool_name: cannot read .: Is a directory\n" '' 'A' .
  check "directory as the formula file" 2 '' "$tool_name: cannot read .: Is a directory\n" '' -f .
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
  if [ "$status" -ne 2 ] || ! same "$work/err" "$tool_name: write error: Bad file descriptor\n"; then
    failures=$((failures + 1)); echo "FAIL closed standard output: status $status: $(cat "$work/err")"
  fi
  if [ "$(id -u)" -ne 0 ]; then
    printf '1\n' > "$work/secret"
    chmod 000 "$work/secret"
    check "unreadable file" 2 '' "$tool_name: cannot open secret: Permission denied\n" '' A secret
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
    if [ "$got_status" -ne "$status" ] || ! same "$work/out" "$out" || ! same "$work/err" "$err"; then
      failures=$((failures + 1))
      echo "FAIL $name: status $got_status, stdout $(head -c 20 "$work/out" | od -c | head -1), stderr $(head -c 200 "$work/err")"
    fi
  }
  if (ulimit -v 200000 && "${tool[@]}" A < /dev/null) 2> /dev/null; then
    limited "line that cannot be held" 2 '1\n2\n' "$tool_name: out of memory\n" \
      "head -c 300000000 /dev/zero | tr '\\0' 1"
    limited "line of 10,000,000 fields" 0 '1\n2\n1\n' '' "yes 1, | head -c 29999998 | tr -d '\\n'"
    { printf A; yes +A | head -n 9999999 | tr -d '\n'; } > "$work/huge"
    limited "formula too long for memory" 2 '' "$tool_name: out of memory\n" true -f "$work/huge"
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
  if [ "$status" -ne 2 ] || ! same "$work/err" "$tool_name: write error: Broken pipe\n"; then
    failures=$((failures + 1)); echo "FAIL closed pipe, SIGPIPE ignored: status $status: $(cat "$work/err")"
  fi
  "${tool[@]}" --help > "$work/help" 2>&1
  checks=$((checks + 1))
  grep -q "^usage: $tool_name \\[OPTIONS\\]" "$work/help" || { failures=$((failures + 1)); echo "FAIL help"; }
fi

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
