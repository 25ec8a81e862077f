#!/usr/bin/env bash
# Runs a benchmark program of bench/ (transform_bench or create_bench) several times
# and prints, for each conversion or definition, the module's median time over PROJ's
# in each run, and the median of those ratios.
# - Within a run the repetitions of all benchmarks go in random order, interleaved,
#   so that both sides of a ratio see the same state of the machine.
# - Each run is a process of its own: where the stack and the libraries land changes
#   from process to process, and with it the speed of some code (PROJ's Robinson, while
#   it was x87 code between SSE2 callers, run alone in a process: 12 to 23 ms from one
#   process to the next, against a steady 15 ms of Debian's).
#   bench/ratios.sh PROGRAM [runs] [repetitions] (defaults 3 and 9), e.g.
#   taskset -c 2 bench/ratios.sh build-bench/bench/transform_bench
set -euo pipefail
program=${1:?usage: bench/ratios.sh PROGRAM [runs] [repetitions]}
runs=${2:-3}
repetitions=${3:-9}
# When and on what the figures were taken: they mean nothing without it.
printf '# %s on %s, %s cores (this run on CPUs %s), load average %s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" \
  "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)" "$(getconf _NPROCESSORS_ONLN)" \
  "$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)" "$(cut -d ' ' -f 1-3 /proc/loadavg)"

for ((run = 1; run <= runs; run++)); do
  "$program" --benchmark_enable_random_interleaving=true --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_color=false 2>/dev/null |
    awk -v run="$run" '$1 ~ /_median$/ { sub(/_median$/, "", $1); print run, $1, $2, $3 }'
done | awk -v runs="$runs" '
  {
    side = substr($2, 1, index($2, "/") - 1); name = substr($2, index($2, "/") + 1)
    time[$1, side, name] = $3; unit = $4
    if (!(name in seen)) { seen[name] = 1; order[++count] = name }
  }
  END {
    printf "%-28s", "module/PROJ (" unit ")"
    for (r = 1; r <= runs; r++) printf " %16s", "run " r
    printf " %8s\n", "median"
    for (i = 1; i <= count; i++) {
      name = order[i]
      printf "%-28s", name
      for (r = 1; r <= runs; r++) {
        ratio[r] = time[r, "Module", name] / time[r, "Proj", name]
        printf " %6.1f/%-5.1f %.2f", time[r, "Module", name], time[r, "Proj", name], ratio[r]
      }
      # The median of the runs ratios (insertion sort; runs is small).
      for (a = 2; a <= runs; a++)
        for (b = a; b > 1 && ratio[b - 1] > ratio[b]; b--) { t = ratio[b]; ratio[b] = ratio[b - 1]; ratio[b - 1] = t }
      median = runs % 2 ? ratio[(runs + 1) / 2] : (ratio[runs / 2] + ratio[runs / 2 + 1]) / 2
      printf " %8.3f\n", median
    }
  }'
