#!/usr/bin/env bash
# Computes each of the files at once, each by a one-core run of its own, the K-th pinned to core K,
# the output thrown away, and waits for all. Given the rows of one input split in as many files as
# there are cores, that is the work shared out with nothing shared between the parts but the
# machine: what the cores give when every one of them is busy, without any pipeline.
# usage: bench/copies.sh BATCHCALC FORMULA FILE...
set -euo pipefail
tool=$1 formula=$2
shift 2
core=0
for file in "$@"; do
  taskset -c "$core" "$tool" "$formula" "$file" > /dev/null &
  core=$((core + 1))
done
wait
