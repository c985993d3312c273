# Sourced by the benchmarks that time programs side by side (compare.sh, sheet.sh): the peers'
# releases, paired rounds and the figures made from them.

# Installs DuckDB and Polars into DIR, the releases every figure of them was taken with (Polars'
# build for this platform is a package of its own, pinned to the same release), and points NODE_PATH
# there for the peers' scripts.
install_peers() {
  local dir=$1
  [ -f "$dir/package.json" ] || echo '{"private": true}' > "$dir/package.json"
  npm install --prefix "$dir" --no-audit --no-fund --loglevel=error -E @duckdb/node-api@1.5.6-r.1 \
    nodejs-polars@0.25.2 nodejs-polars-linux-x64-gnu@0.25.2
  export NODE_PATH=$dir/node_modules
}

# Whether the values of file 1 are those of file 2, line by line: a peer prints the shortest text
# that reads back as its double, batchcalc rounds to 15 significant digits, so the two may differ
# by a unit in the 15th digit and no more. SKIP lines at the top (a header) are not compared.
same_values() {
  local skip=${3:-0}
  [ "$(wc -l < "$1")" -eq "$(wc -l < "$2")" ] &&
    paste -d, "$1" "$2" | mawk -F, -v skip="$skip" '
      function abs(x) { return x < 0 ? -x : x }
      NR > skip { d = abs($1 - $2); m = abs($1) > abs($2) ? abs($1) : abs($2)
        if (d > 1e-14 * m) { print NR ": " $0; exit 1 } }' >&2
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# Runs every command of the caller's `commands` once a round, `rounds` rounds, in an order that
# rotates from round to round, adding each run's wall-clock and processor seconds to the caller's
# `times` and `cpu` and keeping its peak in `memory`.
paired_rounds() {
  local names=("${!commands[@]}") round i name wall used peak
  for ((round = 0; round < rounds; round++)); do
    for ((i = 0; i < ${#names[@]}; i++)); do
      name=${names[$(((i + round) % ${#names[@]}))]}
      read -r wall used peak < <(bench/timed.py "${commands[$name]}")
      times[$name]+="$wall "
      cpu[$name]+="$used "
      memory[$name]=$peak
    done
  done
}
