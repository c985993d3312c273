#!/usr/bin/env bash
# Builds the targets named in the build that every benchmark times: build-bench, optimised, with
# the benchmarks and without the tests.
# usage: bench/build.sh TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBATCHCALC_BUILD_BENCH=ON \
  -DBATCHCALC_BUILD_TESTS=OFF > /dev/null
cmake --build build-bench -j "$(nproc)" --target "$@" > /dev/null
