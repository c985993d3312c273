#!/usr/bin/env bash
# Times batchcalc against awk, Miller, a Python loop and the floor program on the same inputs,
# paired: every round runs each tool once, in a rotating order. Prints medians, ratios to
# batchcalc and peak memory. By hand only; it takes a few minutes.
# usage: bench/compare.sh [ROUNDS] [ROWS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
rows=${2:-1000000}
data=${BENCH_DATA:-/tmp/batchcalc-bench}

missing=()
for tool in mawk gawk miller python3; do
  dpkg-query -W -f='${Status}' "$tool" 2>/dev/null | grep -q 'install ok installed' || missing+=("$tool")
done
if [ "${#missing[@]}" -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" > /dev/null
fi
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBATCHCALC_BUILD_BENCH=ON -DBATCHCALC_BUILD_TESTS=OFF > /dev/null
cmake --build build-bench -j "$(nproc)" > /dev/null
mkdir -p "$data"
[ -s "$data/three.csv" ] && [ "$(wc -l < "$data/three.csv")" -eq "$rows" ] || bench/generate.py "$data" "$rows"

letters=(A B C D E F G H I J K L M N O P Q R S T U V W X Y Z)
wide_formula="A+B*C-D/E+F+G*H-I+J+K*L-M/N+O+P*Q-R+S+T*U-V/W+X+Y*Z"
awk_expression() {  # the formula with $1..$26 for A..Z
  local expression=$1
  for i in "${!letters[@]}"; do expression=${expression//${letters[$i]}/\$$((i + 1))}; done
  echo "$expression"
}

run_workload() {
  local name=$1 formula=$2 file=$3 floor=$4
  local expression
  expression=$(awk_expression "$formula")
  local -A commands=(
    [batchcalc]="build-bench/batchcalc '$formula' $file"
    [mawk]="mawk -F, '{printf \"%.15g\\n\", $expression}' $file"
    [gawk]="gawk -F, '{printf \"%.15g\\n\", $expression}' $file"
    [miller]="mlr --inidx --ifs , --onidx put -q 'print fmtnum($expression, \"%.15g\")' $file"
  )
  commands[python]="python3 bench/python_loop.py '$expression' < $file"
  [ "$floor" = yes ] && commands[floor]="build-bench/bench/floor_program < $file"
  local tools=("${!commands[@]}")
  declare -A times memory
  for ((round = 0; round < rounds; round++)); do
    for ((i = 0; i < ${#tools[@]}; i++)); do
      local tool=${tools[$(((i + round) % ${#tools[@]}))]}
      local figures
      figures=$( { /usr/bin/time -f '%e %M' bash -c "${commands[$tool]} > /dev/null"; } 2>&1 | tail -1) || true
      times[$tool]+="${figures% *} "
      memory[$tool]=${figures#* }
    done
  done
  local base
  base=$(median ${times[batchcalc]})
  echo "### $name ($(wc -l < "$file") rows, formula $formula)"
  echo "| program | median s | batchcalc is faster by | peak MiB |"
  echo "|---|---|---|---|"
  for tool in batchcalc floor mawk gawk miller python; do
    [ -n "${times[$tool]:-}" ] || continue
    local m
    m=$(median ${times[$tool]})
    echo "| $tool | $m | $(awk -v a="$m" -v b="$base" 'BEGIN { printf "%.2fx", a / b }') | $(awk -v k="${memory[$tool]}" 'BEGIN { printf "%.1f", k / 1024 }') |"
  done
  echo
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "$(date -u +%Y-%m-%d), $(nproc) cores, $rounds paired rounds"
echo
run_workload "three numbers" "A+2*(B+3*C)" "$data/three.csv" yes
run_workload "26 numbers" "$wide_formula" "$data/wide.csv" no
run_workload "long fields" "A+2*(B+3*C)" "$data/long.csv" no
