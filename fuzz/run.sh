#!/usr/bin/env bash
# Builds the tree with clang 14 (i386, ASan + UBSan, the module's code instrumented for
# libFuzzer: the linux-fuzz preset) in build-fuzz, runs the unit tests there (clang and
# GCC differ in what they leave in uninitialised bytes; leaks are the GCC sanitizer
# run's and the fuzzers' business, and a converter ends with its objects alive by
# design), then runs each fuzzer for SECONDS (default 120), both at once, on their
# corpora:
#   bash fuzz/run.sh [SECONDS] [libFuzzer options...]
# New inputs are kept in build-fuzz/corpus/<target>, findings in build-fuzz/findings.
# Extra options go to both targets, e.g. -fork=8 -ignore_crashes=1 for a long run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}; shift || true
build="$here/build-fuzz"

QVN_PRESET=linux-fuzz bash "$here/scripts/build.sh" build-fuzz
(cd "$build" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$(nproc)" >"$build/ctest.log" 2>&1) ||
  { tail -n 40 "$build/ctest.log"; exit 1; }
tail -n 1 "$build/ctest.log"

mkdir -p "$build/corpus/create" "$build/corpus/readers" "$build/seeds/create" "$build/findings"
"$build/fuzz/create_seeds" "$build/seeds/create"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run() {
  local target=$1
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "${extra[@]}" \
    "$build/corpus/$target" "${seeds[@]}" >"$build/$target-fuzz.log" 2>&1
}
extra=("$@")
seeds=("$here/fuzz/corpus/create" "$build/seeds/create")
declare -A pids
run create &
pids[create]=$!
seeds=("$here/fuzz/corpus/readers")
run readers &
pids[readers]=$!

status=0
for target in create readers; do
  if wait "${pids[$target]}"; then result=passed; else result=FAILED; status=1; fi
  echo "== ${target}_fuzzer: $result (log: build-fuzz/$target-fuzz.log)"
  grep -E '^#[0-9]+.*(DONE|cov:)|stat::number_of_executed_units|FINDING|ERROR|SUMMARY' \
    "$build/$target-fuzz.log" | tail -n 4
done
exit $status
