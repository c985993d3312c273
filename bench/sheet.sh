#!/usr/bin/env bash
# Times batchcalc --csv -H -a 'D*E' on a realistic order sheet (bench/generate_sheet.py: an id, a
# name in quotes when it holds a comma, a date, a quantity, a price, a free-text note) against
# DuckDB and Polars writing the same records with the same new column, and against batchcalc's
# plain run over the sheet's two numbers alone (A*B over numbers.csv), bare and with the same -H -a
# (over the numbers below a header line of their own). Every program writes a file
# on the same disk; paired rounds, each running every program once in a rotating order
# (bench/timed.py); medians of wall-clock and processor time and the peak memory. Before timing,
# each peer's records are checked to be batchcalc's byte for byte, and its values to be
# batchcalc's to within a unit in the 15th digit (it prints the shortest text of its double).
# By hand only; it takes minutes.
# usage: bench/sheet.sh [ROUNDS] [RECORDS]
#   BENCH_DATA=DIR   where the inputs and outputs are written (default /tmp/batchcalc-sheet)
#   BENCH_CORE=N     the core of the one-core runs (default 0)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/paired.sh
rounds=${1:-7}
records=${2:-10000000}
data=${BENCH_DATA:-/tmp/batchcalc-sheet}
cores=$(nproc)
core=${BENCH_CORE:-0}

scripts/setup bench > /dev/null
bench/build.sh batchcalc
mkdir -p "$data"
install_peers "$data"
[ -s "$data/sheet.csv" ] && [ "$(($(wc -l < "$data/sheet.csv") - 1))" -eq "$records" ] ||
  bench/generate_sheet.py "$data" "$records"
[ "$data/numbers-header.csv" -nt "$data/numbers.csv" ] ||
  { echo quantity,price && cat "$data/numbers.csv"; } > "$data/numbers-header.csv"

tool="build-bench/batchcalc --csv -H -a D*E $data/sheet.csv"
declare -A commands=(
  [batchcalc-1]="taskset -c $core $tool > $data/one.out"
  [batchcalc-plain-1]="taskset -c $core build-bench/batchcalc A*B $data/numbers.csv > $data/plain.out"
  [batchcalc-plain-H-a-1]="taskset -c $core build-bench/batchcalc -H -a A*B $data/numbers-header.csv > $data/plain-H-a.out"
  [batchcalc-$cores]="$tool > $data/every.out"
)
for engine in duckdb polars; do
  for threads in 1 "$cores"; do
    commands[$engine-$threads]="node bench/sheet_peers.mjs $engine $threads $data/sheet.csv $data/$engine.out"
  done
done

# The records without their last field, and that field, the new column.
records_of() { sed 's/,[^,]*$//' "$1"; }
values_of() { sed 's/.*,//' "$1"; }
eval "$tool" > "$data/batchcalc.out"
values_of "$data/batchcalc.out" > "$data/batchcalc.values"
for engine in duckdb polars; do
  for threads in 1 "$cores"; do
    eval "${commands[$engine-$threads]}"
    records_of "$data/$engine.out" | cmp -s - <(records_of "$data/batchcalc.out") ||
      { echo "$engine on $threads threads writes other records than batchcalc" >&2; exit 1; }
    values_of "$data/$engine.out" > "$data/$engine.values"
    # Line 1 is the header, the new column's name.
    same_values "$data/$engine.values" "$data/batchcalc.values" 1 ||
      { echo "$engine on $threads threads gives other values than batchcalc" >&2; exit 1; }
  done
done
rm -f "$data/batchcalc.out" "$data"/*.values

declare -A times cpu memory
paired_rounds
rm -f "$data"/*.out

declare -A wall
for name in "${!commands[@]}"; do wall[$name]=$(median ${times[$name]}); done
every=${wall[batchcalc-$cores]}
echo "### The order sheet: $records records, $(du -m "$data/sheet.csv" | cut -f1) MB, $cores cores, load $(uptime | sed 's/.*load average: //')"
echo
echo "| program | median s | processor s | batchcalc on $cores cores is faster by | peak MiB |"
echo "|---|---|---|---|---|"
for name in batchcalc-plain-1 batchcalc-plain-H-a-1 batchcalc-1 "batchcalc-$cores" duckdb-1 "duckdb-$cores" polars-1 "polars-$cores"; do
  echo "| $name | ${wall[$name]} | $(median ${cpu[$name]}) | $(ratio "${wall[$name]}" "$every")x | $(mib "${memory[$name]}") |"
done
echo
for plain in batchcalc-plain-1 batchcalc-plain-H-a-1; do
  echo "One core: --csv -H -a over the sheet takes $(ratio "${wall[batchcalc-1]}" "${wall[$plain]}")x $plain over its two numbers alone" \
    "(processor time $(ratio "$(median ${cpu[batchcalc-1]})" "$(median ${cpu[$plain]})")x)."
done
