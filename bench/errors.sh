#!/usr/bin/env bash
# Times rows that give "error" beside rows that compute: ROWS rows of three integers with A+B*C
# against A+B+ (an operator too many), A/(B-B) (a division by zero) and A+Z (a letter the rows have
# no value for), each failing on every row, on one core (taskset -c BENCH_CORE) and on every core,
# without and with -v (a message per row on standard error). Paired: every round runs each
# command once, in a rotating order, under hyperfine (one run each, output thrown away). Prints
# per command the median wall-clock seconds and the median of its rounds' ratios to A+B*C in the
# same setting, and the load before and after. The tool reads the input as a named file.
# usage: bench/errors.sh [ROUNDS] [ROWS]
#   BENCH_BASELINE=BIN  a batchcalc built from another commit, timed in the same rounds
#   BENCH_CORE=N        the core of the one-core runs (default 0)
#   BENCH_DATA=DIR      where the input is written (default /tmp/batchcalc-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
rows=${2:-1000000}
data=${BENCH_DATA:-/tmp/batchcalc-bench}
core=${BENCH_CORE:-0}
baseline=${BENCH_BASELINE:-}

bench/build.sh batchcalc
mkdir -p "$data"
input=$data/errors-$rows.csv
[ -s "$input" ] || python3 -c "
import sys
for k in range(int(sys.argv[1])):
    print(f'{k % 1000},{k % 97 + 1},{k % 13}')" "$rows" > "$input"

tools=("build-bench/batchcalc")
[ -z "$baseline" ] || tools+=("$baseline")
formulas=("A+B*C" "A+B+" "A/(B-B)" "A+Z")
commands=()
for tool in "${tools[@]}"; do
  for cores in one every; do
    pin=()
    [ "$cores" = every ] || pin=(taskset -c "$core")
    for verbose in "" -v; do
      for formula in "${formulas[@]}"; do
        commands+=("${pin[*]} $tool $verbose '$formula' $input")
      done
    done
  done
done

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; $rows rows; $rounds rounds"
times=$(mktemp)
trap 'rm -f "$times"' EXIT
for ((round = 0; round < rounds; round++)); do
  count=${#commands[@]}
  for ((k = 0; k < count; k++)); do
    command=${commands[$(((k + round) % count))]}
    json=$(mktemp)
    hyperfine -N --runs 1 --output null --export-json "$json" "$command" > /dev/null
    python3 -c "import json, sys; print(json.load(open(sys.argv[1]))['results'][0]['mean'])" \
      "$json" | sed "s|^|$round	$command	|" >> "$times"
    rm -f "$json"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$times" <<'EOF'
import collections
import statistics
import sys

times = collections.defaultdict(dict)
for line in open(sys.argv[1]):
    round_, command, seconds = line.rstrip("\n").split("\t")
    times[command][round_] = float(seconds)
print(f"{'command (then the input)':<64} {'median s':>9} {'x A+B*C':>8}")
for command, rounds in times.items():
    head, formula, input_ = command.rsplit(" ", 2)
    computing = f"{head} 'A+B*C' {input_}"
    ratios = [seconds / times[computing][r] for r, seconds in rounds.items()]
    median = statistics.median(rounds.values())
    print(f"{head + ' ' + formula:<64} {median:9.4f} {statistics.median(ratios):8.2f}")
EOF
