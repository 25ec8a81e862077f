#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
jobs=$(nproc)

bash "$here/scripts/build.sh" build
(cd "$here/build" && ctest --output-on-failure -j "$jobs")

bash "$here/scripts/build.sh" build-asan -DQVN_SANITIZE=ON -DQVN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")

# The clang build and a bounded run of each fuzzer (two minutes each, both at once).
bash "$here/fuzz/run.sh" 120
