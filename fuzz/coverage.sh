#!/usr/bin/env bash
# Line and region coverage of the module's code reached by a fuzzer's corpus:
#   bash fuzz/coverage.sh [create|readers] [CORPUS_DIR...]
# Builds the fuzzers (the linux-fuzz preset) with clang's source-based coverage in
# build-fuzzcov, runs every input of the corpora once (default: build-fuzz/corpus/<target>
# and its seeds) and prints llvm-cov's report for src/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-create}; shift || true
build="$here/build-fuzzcov"
corpora=("$@")
if [ ${#corpora[@]} -eq 0 ]; then
  corpora=("$here/build-fuzz/corpus/$target" "$here/fuzz/corpus/$target")
  [ "$target" = create ] && corpora+=("$here/build-fuzz/seeds/create")
fi

QVN_PRESET=linux-fuzz QVN_BUILD_TARGETS="${target}_fuzzer" bash "$here/scripts/build.sh" build-fuzzcov \
  -DCMAKE_CXX_FLAGS="-m32 -msse2 -mfpmath=sse -fprofile-instr-generate -fcoverage-mapping" \
  -DCMAKE_EXE_LINKER_FLAGS="-m32 -fprofile-instr-generate"

rm -f "$build"/*.profraw
existing=()
for c in "${corpora[@]}"; do [ -d "$c" ] && existing+=("$c"); done
LLVM_PROFILE_FILE="$build/$target-%p.profraw" ASAN_OPTIONS=detect_leaks=0 \
  "$build/fuzz/${target}_fuzzer" -runs=0 "${existing[@]}" >"$build/$target-coverage-run.log" 2>&1
llvm-profdata-14 merge -sparse "$build/$target"-*.profraw -o "$build/$target.profdata"
llvm-cov-14 report "$build/fuzz/${target}_fuzzer" -instr-profile="$build/$target.profdata" \
  "$here/src"
