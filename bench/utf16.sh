#!/usr/bin/env bash
# Times batchcalc over a sheet in UTF-16 LE (after its mark, as Calc and Excel save "Unicode text")
# against the same sheet in UTF-8, on one core and on every core, with -H and with -H -a (whose
# output is UTF-16 again), paired: every round runs both, in turns of order. The outputs are first
# checked to be the same text (iconv). Prints each pair's median wall-clock seconds and the median
# of the rounds' ratios. By hand only.
# usage: bench/utf16.sh [ROUNDS] [ROWS]
#   BENCH_DATA=DIR   where the inputs are written (default /tmp/batchcalc-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
rows=${2:-5000000}
data=${BENCH_DATA:-/tmp/batchcalc-bench}
bench/build.sh batchcalc
tool=$PWD/build-bench/batchcalc
mkdir -p "$data"
utf8=$data/utf16-twin-$rows.csv
utf16=$data/utf16-$rows.csv
if [ ! -s "$utf16" ]; then
  awk -v rows="$rows" 'BEGIN {
    srand(7); print "编号,数量,单价"
    for (i = 1; i <= rows; i++) printf "%d,%.2f,%.3f\n", i, rand() * 100, rand() * 10
  }' > "$utf8"
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$utf8"; } > "$utf16"
fi
out=$data/utf16-out
"$tool" -H -a 'B*C' "$utf8" > "$out.8"
"$tool" -H -a 'B*C' "$utf16" | iconv -f UTF-16 -t UTF-8 > "$out.16"
cmp "$out.8" "$out.16" || { echo "utf16.sh: the UTF-16 output is not the UTF-8 one's" >&2; exit 1; }

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "$(nproc) cores, $(uptime | sed 's/.*load/load/'), $rows rows"
printf '%-10s %-8s %10s %10s %8s\n' cores options UTF-8 UTF-16 ratio
for cores in one every; do
  pin=()
  [ "$cores" = one ] && pin=(taskset -c 0)
  for options in "-H" "-H -a"; do
    : > "$out.times"
    for ((round = 0; round < rounds; round++)); do
      order=("$utf8" "$utf16")
      ((round % 2 == 0)) || order=("$utf16" "$utf8")
      declare -A wall=()
      for input in "${order[@]}"; do
        read -r wall["$input"] _ _ < <(bench/timed.py "${pin[*]} $tool $options B*C $input > $out")
      done
      echo "${wall[$utf8]} ${wall[$utf16]}" >> "$out.times"
      unset wall
    done
    printf '%-10s %-8s %10s %10s %8s\n' "$cores" "$options" \
      "$(cut -d' ' -f1 "$out.times" | median)" "$(cut -d' ' -f2 "$out.times" | median)" \
      "$(awk '{ printf "%.3f\n", $2 / $1 }' "$out.times" | median)"
  done
done
echo "load after: $(uptime | sed 's/.*load average: //')"
