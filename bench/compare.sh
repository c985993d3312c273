#!/usr/bin/env bash
# Times batchcalc against the floor (bench/floor.cpp: the formula hard-coded, printing the same
# bytes) on one core and on all of them, reading a named file and standard input, and against
# awk, Miller and a Python loop, on the same inputs, paired: every round runs each program once,
# in a rotating order. Prints medians of wall-clock and processor time (bench/timed.py), ratios
# and peak memory. Every program's output, batchcalc's from standard input too, is first checked
# to be identical to batchcalc's (cmp; awk and the others print with %.15g, so only the floor, on
# one thread and on two, is compared byte for byte). Then the many-core series: batchcalc on 1,
# 2, 4, 8 and every core, to /dev/null and to a file, beside the ideal (the one-core time divided
# by the cores). By hand only; it takes minutes.
# usage: bench/compare.sh [ROUNDS] [ROWS]
#   BENCH_PEERS=no   times only the floor and batchcalc
#   BENCH_PEERS=all  also DuckDB and Polars, installed from npm into BENCH_DATA, on one thread and
#                    on every core, each writing its results to a file beside batchcalc's; their
#                    values are checked against batchcalc's (their printing differs)
#   BENCH_SERIES=no|only   leaves out, or runs nothing but, the many-core series
#   BENCH_WORKLOADS="three full ..."  only these of three, medium, full, long and wide
# Under taskset, "every core" is every core that the set allows (nproc counts those).
#   BENCH_OPTIONS=no|only  leaves out, or runs nothing but, the spreadsheet options' workload
#   BENCH_BASELINE=BIN     a batchcalc built from another commit, timed there beside this one
#   BENCH_DATA=DIR   where the inputs are written (default /tmp/batchcalc-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/paired.sh
rounds=${1:-7}
rows=${2:-1000000}
data=${BENCH_DATA:-/tmp/batchcalc-bench}
peers=${BENCH_PEERS:-yes}
options=${BENCH_OPTIONS:-yes}
series=${BENCH_SERIES:-yes}
workloads=" ${BENCH_WORKLOADS:-three medium full long wide} "
baseline=${BENCH_BASELINE:-}

[ "$peers" = no ] || scripts/setup bench > /dev/null
bench/build.sh batchcalc floor
floor=build-bench/bench/floor
mkdir -p "$data"
[ "$peers" != all ] || install_peers "$data"
[ -s "$data/full.csv" ] && [ "$(wc -l < "$data/three.csv")" -eq "$rows" ] || bench/generate.py "$data" "$rows"

letters=(A B C D E F G H I J K L M N O P Q R S T U V W X Y Z)
wide_formula="A+B*C-D/E+F+G*H-I+J+K*L-M/N+O+P*Q-R+S+T*U-V/W+X+Y*Z"
awk_expression() {  # the formula with $1..$26 for A..Z
  local expression=$1
  for i in "${!letters[@]}"; do expression=${expression//${letters[$i]}/\$$((i + 1))}; done
  echo "$expression"
}

# run_workload NAME FORMULA FILE FLOOR: FLOOR is "yes" where the floor computes this formula (it
# knows only A+2*(B+3*C)), "no" where it does not.
run_workload() {
  local name=$1 formula=$2 file=$3 floor_computes=$4
  local tool="build-bench/batchcalc '$formula'"
  local -A commands=(
    [every-file]="$tool $file"
    [every-stdin]="$tool < $file"
    [one-file]="taskset -c 0 $tool $file"
    [one-stdin]="taskset -c 0 $tool < $file"
  )
  build-bench/batchcalc "$formula" "$file" > "$data/batchcalc.out"
  build-bench/batchcalc "$formula" < "$file" | cmp - "$data/batchcalc.out" ||
    { echo "batchcalc differs between $file and standard input" >&2; exit 1; }
  if [ "$floor_computes" = yes ]; then
    commands[floor]="taskset -c 0 $floor < $file"
    # The floor's own two threads: what two cores give on this machine at this load.
    commands[floor-two]="$floor 2 < $file"
    for floor_run in floor floor-two; do
      eval "${commands[$floor_run]}" | cmp - "$data/batchcalc.out" ||
        { echo "$floor_run and batchcalc differ on $file" >&2; exit 1; }
    done
  fi
  if [ "$peers" = all ]; then
    local fields=3 engine threads
    [ "$floor_computes" = no ] && fields=26
    commands[file-out]="$tool $file > $data/file.out"
    for engine in duckdb polars; do
      for threads in 1 "$(nproc)"; do
        commands[$engine-$threads]="node bench/peers.mjs $engine $threads $fields '$formula' $file $data/$engine.out"
        eval "${commands[$engine-$threads]}"
        same_values "$data/$engine.out" "$data/batchcalc.out" ||
          { echo "$engine on $threads threads gives other values than batchcalc on $file" >&2; exit 1; }
      done
    done
  fi
  rm -f "$data/batchcalc.out"
  if [ "$peers" != no ]; then
    local expression
    expression=$(awk_expression "$formula")
    commands[mawk]="mawk -F, '{printf \"%.15g\\n\", $expression}' $file"
    commands[gawk]="gawk -F, '{printf \"%.15g\\n\", $expression}' $file"
    commands[miller]="mlr --inidx --ifs , --onidx put -q 'print fmtnum($expression, \"%.15g\")' $file"
    commands[python]="python3 bench/python_loop.py '$expression' < $file"
  fi
  local tools=("${!commands[@]}")
  local -A times cpu memory
  paired_rounds
  rm -f "$data/file.out" "$data/duckdb.out" "$data/polars.out"
  local -A wall_median cpu_median
  for tool in "${tools[@]}"; do
    wall_median[$tool]=$(median ${times[$tool]})
    cpu_median[$tool]=$(median ${cpu[$tool]})
  done
  echo "### $name ($(wc -l < "$file") rows, formula $formula)"
  echo
  if [ "$floor_computes" = yes ]; then
    local f=${wall_median[floor]}
    echo "Wall-clock medians, and their ratio to the floor (one thread, $f s):"
    echo
    echo "| batchcalc | from the named file | from standard input |"
    echo "|---|---|---|"
    for cores in one every; do
      echo "| $cores core | ${wall_median[$cores-file]} s = $(ratio "${wall_median[$cores-file]}" "$f")x | ${wall_median[$cores-stdin]} s = $(ratio "${wall_median[$cores-stdin]}" "$f")x |"
    done
    echo
    echo "The floor on two threads (each block of the input split in two): ${wall_median[floor-two]} s" \
      "= $(ratio "${wall_median[floor-two]}" "$f")x."
    echo
  fi
  echo "Processor time (user and system, every thread), medians: one core ${cpu_median[one-file]} s," \
    "every core ${cpu_median[every-file]} s = $(ratio "${cpu_median[every-file]}" "${cpu_median[one-file]}")x" \
    "from the named file; one core ${cpu_median[one-stdin]} s, every core ${cpu_median[every-stdin]} s" \
    "= $(ratio "${cpu_median[every-stdin]}" "${cpu_median[one-stdin]}")x from standard input."
  echo
  echo "| program | median s | processor s | batchcalc (every core, file) is faster by | peak MiB |"
  echo "|---|---|---|---|---|"
  for tool in every-file every-stdin one-file one-stdin floor floor-two file-out duckdb-1 \
    "duckdb-$(nproc)" polars-1 "polars-$(nproc)" mawk gawk miller python; do
    [ -n "${times[$tool]:-}" ] || continue
    echo "| $tool | ${wall_median[$tool]} | ${cpu_median[$tool]} | $(ratio "${wall_median[$tool]}" "${wall_median[every-file]}")x | $(mib "${memory[$tool]}") |"
  done
  echo
}

# The spreadsheet options against the plain run over the same file, every core, paired: -a against
# the plain run, three formulas in one pass against one formula; and the plain run of
# BENCH_BASELINE when given. Each option's output is checked against the plain run's first.
run_options() {
  local file=$1 tool=build-bench/batchcalc
  local formula="A+2*(B+3*C)"
  local -A commands=(
    [plain]="$tool '$formula' $file"
    [append]="$tool -a '$formula' $file"
    [three]="$tool -e '$formula' -e 'A*B-C' -e '(A+B)/C' $file"
  )
  [ -n "$baseline" ] && commands[baseline]="$baseline '$formula' $file"
  "$tool" "$formula" "$file" > "$data/plain.out"
  "$tool" -a "$formula" "$file" | awk -F, '{ print $NF }' | cmp - "$data/plain.out" ||
    { echo "-a differs from the plain run" >&2; exit 1; }
  "$tool" -e "$formula" -e 'A*B-C' -e '(A+B)/C' "$file" | cut -d, -f1 | cmp - "$data/plain.out" ||
    { echo "the first of three formulas differs from the plain run" >&2; exit 1; }
  if [ -n "$baseline" ]; then
    "$baseline" "$formula" "$file" | cmp - "$data/plain.out" ||
      { echo "the baseline differs from the plain run" >&2; exit 1; }
  fi
  rm -f "$data/plain.out"
  local -A times cpu memory
  paired_rounds
  echo "### The spreadsheet options ($(wc -l < "$file") rows, every core)"
  echo
  echo "| run | median s | processor s | wall-clock to the plain run | processor time to the plain run |"
  echo "|---|---|---|---|---|"
  local plain_wall plain_cpu
  plain_wall=$(median ${times[plain]})
  plain_cpu=$(median ${cpu[plain]})
  for name in plain append three baseline; do
    [ -n "${times[$name]:-}" ] || continue
    local w c
    w=$(median ${times[$name]})
    c=$(median ${cpu[$name]})
    echo "| $name | $w | $c | $(ratio "$w" "$plain_wall")x | $(ratio "$c" "$plain_cpu")x |"
  done
  echo
}

# run_series NAME FORMULA FILE: batchcalc on the first 1, 2, 4, 8 and every core (taskset), to
# /dev/null and to a file, paired; each time beside the ideal, the one-core time divided by the
# cores, and the processor time beside the one-core processor time. Then the machine's own figure
# for every core: the same rows split in as many files as there are cores, each computed by a
# one-core run on a core of its own, all at once.
run_series() {
  local name=$1 formula=$2 file=$3 tool="build-bench/batchcalc '$2' $3" n every parts
  local counts=(1)
  for n in 2 4 8; do ((n < $(nproc))) && counts+=("$n"); done
  every=$(nproc)
  counts+=("$every")
  parts=$data/parts
  rm -rf "$parts" && mkdir "$parts"
  split -n "l/$every" -d -a 3 "$file" "$parts/part"
  local -A commands=([copies]="bench/copies.sh build-bench/batchcalc '$formula' $(echo "$parts"/part*)")
  for n in "${counts[@]}"; do
    commands[null-$n]="taskset -c 0-$((n - 1)) $tool"
    commands[file-$n]="taskset -c 0-$((n - 1)) $tool > $data/series.out"
  done
  local -A times cpu memory
  paired_rounds
  rm -rf "$data/series.out" "$parts"
  local null_one file_one null_cpu_one file_cpu_one w c
  null_one=$(median ${times[null-1]})
  file_one=$(median ${times[file-1]})
  null_cpu_one=$(median ${cpu[null-1]})
  file_cpu_one=$(median ${cpu[file-1]})
  echo "### Cores: $name ($(wc -l < "$file") rows, formula $formula)"
  echo
  echo "| cores | /dev/null s | ideal s | to ideal | processor to one core | to a file s | ideal s | to ideal | processor to one core | peak MiB |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  for n in "${counts[@]}"; do
    local ideal_null ideal_file row="| $n"
    ideal_null=$(awk -v t="$null_one" -v n="$n" 'BEGIN { printf "%.4f", t / n }')
    ideal_file=$(awk -v t="$file_one" -v n="$n" 'BEGIN { printf "%.4f", t / n }')
    w=$(median ${times[null-$n]})
    c=$(median ${cpu[null-$n]})
    row+=" | $w | $ideal_null | $(ratio "$w" "$ideal_null")x | $(ratio "$c" "$null_cpu_one")x"
    w=$(median ${times[file-$n]})
    c=$(median ${cpu[file-$n]})
    row+=" | $w | $ideal_file | $(ratio "$w" "$ideal_file")x | $(ratio "$c" "$file_cpu_one")x"
    echo "$row | $(mib "${memory[file-$n]}") |"
  done
  echo
  w=$(median ${times[copies]})
  c=$(median ${cpu[copies]})
  echo "The same rows in $every files, each computed by a one-core run on a core of its own, all at" \
    "once (bench/copies.sh), to /dev/null: $w s = $(ratio "$w" "$(awk -v t="$null_one" -v n="$every" 'BEGIN { printf "%.4f", t / n }')")x the ideal," \
    "processor time $(ratio "$c" "$null_cpu_one")x one core's: what this machine gives when every core works" \
    "apart, without the pipeline."
  echo
}

asked() { [[ $workloads == *" $1 "* ]]; }

all_series() {
  asked three && run_series "three numbers" "A+2*(B+3*C)" "$data/three.csv"
  asked full && run_series "results of all 15 digits" "A+2*(B+3*C)" "$data/full.csv"
  asked long && run_series "long fields" "A+2*(B+3*C)" "$data/long.csv"
  asked wide && run_series "26 numbers" "$wide_formula" "$data/wide.csv"
  return 0
}

echo "$(date -u +%Y-%m-%d), $(nproc) cores, $rounds paired rounds, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
if [ "$series" = only ]; then
  all_series
  echo "Load after: $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi
if [ "$options" = only ]; then
  run_options "$data/three.csv"
  echo "Load after: $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi
asked three && run_workload "three numbers" "A+2*(B+3*C)" "$data/three.csv" yes
asked medium && run_workload "numbers of 5 to 10 significant digits" "A+2*(B+3*C)" "$data/medium.csv" yes
asked full && run_workload "results of all 15 digits" "A+2*(B+3*C)" "$data/full.csv" yes
asked long && run_workload "long fields" "A+2*(B+3*C)" "$data/long.csv" yes
asked wide && run_workload "26 numbers" "$wide_formula" "$data/wide.csv" no
[ "$options" = no ] || run_options "$data/three.csv"
[ "$series" = no ] || all_series
echo "Load after: $(cut -d' ' -f1-3 /proc/loadavg)"
