#!/usr/bin/env bash
# Times qvnconv against PROJ's cs2cs, whole process, on one million points for two
# conversions with the same output format, and counts the lines in which their
# outputs differ. qvnconv runs with 1, 2, 4 and 8 batches side by side (--threads):
#   1. geographic WGS84 to UTM zone 32
#   2. Gauss-Krueger zone 3 on the Potsdam datum (a seven-parameter shift) to UTM zone 32
# and, for the cost of its check against cs2cs, with 1 and 8 batches without it (--no-compare).
# The commands run in rounds, one run of each in turn, so that each ratio compares runs
# a few seconds apart, under the same state of the machine (its other load, and the
# speed it gives cs2cs's many small writes, both change from minute to minute); the
# figures are the medians over the rounds, after one round that warms the caches.
# Peak memory of both is measured too, and qvnconv's again on a tenth of the points:
# streaming in batches, it should not grow with the input.
# Usage: bench/qvnconv_bench.sh [points] [rounds] [rounds for the check's cost] (defaults
# 1000000, 7 and 40). Needs a build
# (scripts/build.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
points=${1:-1000000}
rounds=${2:-7}
cost_rounds=${3:-40}
qvnconv="$here/build/tools/qvnconv"
[ -x "$qvnconv" ] || bash "$here/scripts/build.sh" build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# When and on what the figures were taken: they mean nothing without it.
printf '# %s on %s, %s cores (this run on CPUs %s), load average %s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" \
  "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)" "$(getconf _NPROCESSORS_ONLN)" \
  "$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)" "$(cut -d ' ' -f 1-3 /proc/loadavg)"

# Points spread over the zone, the same every run.
awk -v n="$points" 'BEGIN { srand(1); for (i = 0; i < n; i++)
  printf "%.7f %.7f\n", 3 + 12 * rand(), 45 + 10 * rand() }' >"$work/geographic.txt"
awk -v n="$points" 'BEGIN { srand(2); for (i = 0; i < n; i++)
  printf "%.2f %.2f\n", 3300000 + 400000 * rand(), 5000000 + 1000000 * rand() }' >"$work/gauss_krueger.txt"

wgs84="+proj=latlong +datum=WGS84"
utm32="+proj=utm +zone=32 +datum=WGS84"
gk3="+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0"
# PROJ 9 resolves +datum=potsdam to EPSG's operations for Germany (grids); spelled
# out, cs2cs applies the same seven parameters that the module's datum table holds.
potsdam_spelled_out="+ellps=bessel +towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7"

# The median of an awk array of n values, for the figures of both awk programs below.
median_function='
    function median(values, n,    i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && values[j - 1] > values[j]; j--) {
        t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
      }
      return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    }'
names=("geographic WGS84 -> utm 32" "tmerc/potsdam -> utm 32 WGS84")
inputs=("$work/geographic.txt" "$work/gauss_krueger.txt")
ours=("$wgs84 +to $utm32" "$gk3 +datum=potsdam +to $utm32")
theirs=("$wgs84 +to $utm32" "$gk3 $potsdam_spelled_out +to $utm32")

for i in 0 1; do
  printf '\n== %s, %d points\n' "${names[$i]}" "$points"
  # shellcheck disable=SC2086  # the definitions are words on purpose
  "$qvnconv" ${ours[$i]} "${inputs[$i]}" >"$work/ours.txt"
  # shellcheck disable=SC2086
  cs2cs ${theirs[$i]} "${inputs[$i]}" >"$work/theirs.txt"
  differing=$(diff "$work/ours.txt" "$work/theirs.txt" | grep -c '^<' || true)
  echo "lines that differ from cs2cs: $differing of $points"

  # Seconds of the commands, a line per round: threads 1, 2, 4, 8, then cs2cs.
  : >"$work/times.txt"
  for ((round = 0; round <= rounds; round++)); do
    hyperfine --style none --runs 1 --export-json "$work/round.json" \
      -n "qvnconv --threads 1" "$qvnconv --threads 1 ${ours[$i]} ${inputs[$i]} >/dev/null" \
      -n "qvnconv --threads 2" "$qvnconv --threads 2 ${ours[$i]} ${inputs[$i]} >/dev/null" \
      -n "qvnconv --threads 4" "$qvnconv --threads 4 ${ours[$i]} ${inputs[$i]} >/dev/null" \
      -n "qvnconv --threads 8" "$qvnconv --threads 8 ${ours[$i]} ${inputs[$i]} >/dev/null" \
      -n cs2cs "cs2cs ${theirs[$i]} ${inputs[$i]} >/dev/null"
    if ((round > 0)); then
      grep -o '"mean": *[0-9.e-]*' "$work/round.json" | sed 's/.*: *//' | paste -sd ' ' >>"$work/times.txt"
    fi
  done
  # Peak resident memory in kilobytes (GNU time's %M).
  peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
  head -n $((points / 10)) "${inputs[$i]}" >"$work/tenth.txt"
  # shellcheck disable=SC2086
  ours_kb=$(peak "$qvnconv" ${ours[$i]} "${inputs[$i]}")
  # shellcheck disable=SC2086
  ours_tenth_kb=$(peak "$qvnconv" ${ours[$i]} "$work/tenth.txt")
  # shellcheck disable=SC2086
  theirs_kb=$(peak cs2cs ${theirs[$i]} "${inputs[$i]}")
  awk -v a="$ours_kb" -v t="$ours_tenth_kb" -v b="$theirs_kb" -v n="$points" 'BEGIN {
    printf "peak memory: qvnconv %.1f MB (%.1f MB for %d points), cs2cs %.1f MB: ratio %.2f\n",
      a / 1024, t / 1024, n / 10, b / 1024, a / b }'

  # Medians over the rounds of each command's seconds and of each round's ratio.
  awk -v name="${names[$i]}" "$median_function"'
    { for (k = 1; k <= 5; k++) { time[k, NR] = $k; if (k < 5) ratio[k, NR] = $5 / $k } }
    END {
      for (r = 1; r <= NR; r++) column[r] = time[5, r]
      printf "ratio %s, cs2cs %.3f s over qvnconv:", name, median(column, NR)
      for (k = 1; k <= 4; k++) {
        for (r = 1; r <= NR; r++) column[r] = time[k, r]
        seconds = median(column, NR)
        for (r = 1; r <= NR; r++) column[r] = ratio[k, r]
        printf " %d threads %.3f s %.2fx;", 2 ^ (k - 1), seconds, median(column, NR)
      }
      printf " (medians of %d rounds)\n", NR }' "$work/times.txt"

  # The check against cs2cs costs a few percent, less than single runs spread: its cost
  # is the median, over many rounds, of a run's time with it over a run's without it
  # next to it, with 1 and with 8 threads. Every other round runs them the other way
  # round, so that neither gains from going first.
  : >"$work/cost.txt"
  for ((round = 0; round <= cost_rounds; round++)); do
    runs=()
    for threads in 1 8; do
      with=("-n" "$threads with" "$qvnconv --threads $threads ${ours[$i]} ${inputs[$i]}")
      without=("-n" "$threads without" "$qvnconv --threads $threads --no-compare ${ours[$i]} ${inputs[$i]}")
      if ((round % 2)); then runs+=("${without[@]}" "${with[@]}"); else runs+=("${with[@]}" "${without[@]}"); fi
    done
    hyperfine -N --style none --runs 1 --export-json "$work/round.json" "${runs[@]}" 2>/dev/null
    if ((round > 0)); then
      # Seconds with and without the check, for 1 and then 8 threads.
      mapfile -t seconds < <(grep -o '"mean": *[0-9.e-]*' "$work/round.json" | sed 's/.*: *//')
      if ((round % 2)); then
        echo "${seconds[1]} ${seconds[0]} ${seconds[3]} ${seconds[2]}" >>"$work/cost.txt"
      else
        echo "${seconds[*]}" >>"$work/cost.txt"
      fi
    fi
  done
  awk -v name="${names[$i]}" "$median_function"'
    { one[NR] = $1 / $2; eight[NR] = $3 / $4 }
    END { printf "cost of the check against cs2cs, %s: 1 thread %+.1f%%, 8 threads %+.1f%% (medians of %d rounds)\n",
                 name, 100 * (median(one, NR) - 1), 100 * (median(eight, NR) - 1), NR }' "$work/cost.txt"
done
