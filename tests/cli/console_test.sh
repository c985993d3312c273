#!/usr/bin/env bash
# batchcalc-cli.exe in a Windows console whose code page is 936, as on a Chinese system: its
# messages, and the file names in them, show as written, not as boxes. Wine gives a program a
# console when it runs on a terminal; script(1) is that terminal here, and what it shows is read
# back with the console's cursor movements taken out. (Redirected, the tool writes UTF-8 bytes:
# cli_test.sh reads those.)
# usage: console_test.sh WINE BATCHCALC_CLI_EXE
set -u
wine=$1
tool=$(winepath -w "$(realpath "$2")" 2> /dev/null)
command -v script > /dev/null || { echo "console_test: script(1) is missing (util-linux)" >&2; exit 1; }
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '1,2\n1,0\n' > "$work/数据.csv"
cd "$work" || exit 1
script -qec "$wine cmd /c 'chcp 936 & $tool -v A/B 数据.csv'" /dev/null < /dev/null > "$work/console"
shown=$(sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$work/console" | tr -d '\r')
failures=0
for expected in "Active code page: 936" "0.5" "error" "数据.csv:2:" "被0除错误"; do
  if ! grep -qF -- "$expected" <<< "$shown"; then
    echo "FAIL the console does not show [$expected]"
    failures=$((failures + 1))
  fi
done
if ((failures > 0)); then
  echo "the console showed:"
  printf '%s\n' "$shown"
  exit 1
fi
echo "the console shows the results, the file name and the message"
