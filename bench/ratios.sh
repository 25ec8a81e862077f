#!/usr/bin/env bash
# Runs a benchmark program of bench/ (transform_bench or create_bench) several times
# and prints, for each conversion or definition, the module's median time over PROJ's
# in each run, and the median of those ratios. Where the program has an amd64 companion
# beside it (transform_bench_amd64: Debian's amd64 PROJ on the same workloads), each run
# runs that too and the module's time is also set against amd64 PROJ's: each cell is
# then module/i386 PROJ/amd64 PROJ in ms, and the two ratios.
# - Within a run the repetitions of all benchmarks go in random order, interleaved,
#   so that both sides of a ratio see the same state of the machine; the amd64
#   program runs right before or after (the order alternates from run to run).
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
companion=${program}_amd64
[ -x "$companion" ] || companion=
# When and on what the figures were taken: they mean nothing without it.
printf '# %s on %s, %s cores (this run on CPUs %s), load average %s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" \
  "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)" "$(getconf _NPROCESSORS_ONLN)" \
  "$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)" "$(cut -d ' ' -f 1-3 /proc/loadavg)"

# One process of a program: "run name time unit" for each benchmark's median.
medians() {
  "$2" --benchmark_enable_random_interleaving=true --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_color=false 2>/dev/null |
    awk -v run="$1" '$1 ~ /_median$/ { sub(/_median$/, "", $1); print run, $1, $2, $3 }'
}

for ((run = 1; run <= runs; run++)); do
  if [ -z "$companion" ]; then
    medians "$run" "$program"
  elif ((run % 2)); then
    medians "$run" "$program"; medians "$run" "$companion"
  else
    medians "$run" "$companion"; medians "$run" "$program"
  fi
done | awk -v runs="$runs" -v amd64="${companion:+1}" '
  {
    side = substr($2, 1, index($2, "/") - 1); name = substr($2, index($2, "/") + 1)
    time[$1, side, name] = $3; unit = $4
    if (side != "ProjAmd64" && !(name in seen)) { seen[name] = 1; order[++count] = name }
  }
  # The median of list[1..runs] (insertion sort; runs is small).
  function median(list,   a, b, t) {
    for (a = 2; a <= runs; a++)
      for (b = a; b > 1 && list[b - 1] > list[b]; b--) { t = list[b]; list[b] = list[b - 1]; list[b - 1] = t }
    return runs % 2 ? list[(runs + 1) / 2] : (list[runs / 2] + list[runs / 2 + 1]) / 2
  }
  END {
    if (amd64) {
      printf "%-28s", "module/PROJ i386/amd64 (" unit ")"
      for (r = 1; r <= runs; r++) printf " %26s", "run " r
      printf " %6s %6s\n", "i386", "amd64"
    } else {
      printf "%-28s", "module/PROJ (" unit ")"
      for (r = 1; r <= runs; r++) printf " %16s", "run " r
      printf " %8s\n", "median"
    }
    for (i = 1; i <= count; i++) {
      name = order[i]
      printf "%-28s", name
      for (r = 1; r <= runs; r++) {
        module = time[r, "Module", name]
        ratio[r] = module / time[r, "Proj", name]
        if (amd64) {
          ratio64[r] = module / time[r, "ProjAmd64", name]
          printf " %6.1f/%5.1f/%-5.1f %.2f %.2f", module, time[r, "Proj", name], time[r, "ProjAmd64", name],
                 ratio[r], ratio64[r]
        } else {
          printf " %6.1f/%-5.1f %.2f", module, time[r, "Proj", name], ratio[r]
        }
      }
      if (amd64) printf " %6.3f %6.3f\n", median(ratio), median(ratio64)
      else printf " %8.3f\n", median(ratio)
    }
  }'
