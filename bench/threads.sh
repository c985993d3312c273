#!/usr/bin/env bash
# Where batchcalc's processor time goes by thread, from the scheduler's own accounting (`perf
# sched`, exact to the microsecond, unlike sampling), with the input's and the output's sizes.
# usage: bench/threads.sh BATCHCALC FORMULA FILE [RUNS]   (root, or perf_event_paranoid <= 1)
#   prints one line per run: input bytes, output bytes, first thread ms, workers ms, of those the
#   ms of workers whose names perf lost, and the span of the run's scheduler events in ms
#
# What it can see: how long each thread ran, and so how evenly the work was shared and how much
# processor time the run took in all. What it cannot see: what a thread did while it ran. The
# first thread reads the input and writes chunks in order, but while it waits for the oldest chunk
# it computes others, as the workers do: its run time is an upper bound on the part that more cores
# cannot shorten, not that part itself (a profile of the first thread, `perf record`, says how much
# of it is reading and writing). On many cores perf loses the names of threads that start and end
# quickly and reports them together as ":-1[-1/PID]": every thread of the process's PID is counted,
# under whatever name, and the time under a lost name is printed apart so that a loss shows.
set -euo pipefail
tool=$1 formula=$2 file=$3 runs=${4:-3}
record=$(mktemp)
trap 'rm -f "$record"' EXIT
output_bytes=$("$tool" "$formula" "$file" | wc -c)
for ((run = 0; run < runs; run++)); do
  perf sched record -q -o "$record" "$tool" "$formula" "$file" > /dev/null 2> /dev/null
  first_pid=$(perf sched timehist -i "$record" 2> /dev/null |
    awk '$0 ~ /batchcalc\[[0-9]+\]/ { match($0, /batchcalc\[[0-9]+\]/); if (pid == "") pid = substr($0, RSTART + 10, RLENGTH - 11) } END { print pid }')
  # The summary names the first thread "batchcalc[PID]", a worker "batchcalc[TID/PID]", or
  # ":-1[-1/PID]" for workers whose names were lost.
  span=$(perf sched timehist -i "$record" 2> /dev/null |
    awk -v pid="$first_pid" 'index($0, "[" pid "]") || index($0, "/" pid "]") {
      t = $1 + 0; if (first == "") first = t; last = t }
      END { printf "%.2f", (last - first) * 1000 }')
  perf sched timehist -i "$record" -s 2> /dev/null | sed -n '/Runtime summary/,$p' |
    awk -v input="$(stat -c %s "$file")" -v output="$output_bytes" -v pid="$first_pid" -v span="$span" '
      $1 == "batchcalc[" pid "]" { first = $4; next }
      index($1, "/" pid "]") { workers += $4; if ($1 ~ /^:-1/) lost += $4 }
      END { printf "%d %d %.2f %.2f %.2f %s\n", input, output, first, workers, lost, span }'
done
