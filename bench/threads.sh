#!/usr/bin/env bash
# Where batchcalc's processor time goes by thread: the run time of the reading and writing thread
# (the process's first) and of the workers together, from the scheduler's own accounting
# (`perf sched`, exact to the microsecond, unlike sampling), with the input's and the output's
# sizes. The first thread's share is the part of a run that more cores cannot shorten.
# usage: bench/threads.sh BATCHCALC FORMULA FILE [RUNS]   (root, or perf_event_paranoid <= 1)
#   prints one line per run: input bytes, output bytes, first thread ms, workers ms
set -euo pipefail
tool=$1 formula=$2 file=$3 runs=${4:-3}
record=$(mktemp)
trap 'rm -f "$record"' EXIT
output_bytes=$("$tool" "$formula" "$file" | wc -c)
for ((run = 0; run < runs; run++)); do
  perf sched record -q -o "$record" "$tool" "$formula" "$file" > /dev/null 2> /dev/null
  # The summary names the first thread "batchcalc[PID]", a worker "batchcalc[TID/PID]".
  perf sched timehist -i "$record" -s 2> /dev/null | sed -n '/Runtime summary/,$p' |
    awk -v input="$(stat -c %s "$file")" -v output="$output_bytes" '
      $1 ~ /^batchcalc\[[0-9]+\/[0-9]+\]$/ { workers += $4; next }
      $1 ~ /^batchcalc\[[0-9]+\]$/ { first = $4 }
      END { printf "%d %d %.2f %.2f\n", input, output, first, workers }'
done
