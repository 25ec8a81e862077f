#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, in four steps: the normal
# build (linux), the Windows build under wine (windows, which also runs programs of the
# linux step's tree), the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer (asan), and the clang build with a bounded run of each
# fuzzer (fuzz):
#   scripts/test.sh [STEP...]   (default: all four, in that order)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

step_linux() {
  bash "$here/scripts/build.sh" build
  (cd "$here/build" && ctest --output-on-failure -j "$jobs")
  # The atlas of every projection identifier, as a user makes it (build/atlas/).
  bash "$here/scripts/atlas.sh" >/dev/null
}

# The Windows build: qvncart.dll, our host and the tests as Windows programs, run under
# wine in a prefix of the tree's own, made once; then the converter's end-to-end tests
# against cs2cs with qvnconv.exe in place of qvnconv.
step_windows() {
  bash "$here/scripts/build_windows.sh" build-windows
  export WINEPREFIX="$here/build-windows/wine" WINEDEBUG=-all
  [ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
  # A program that passed every test has once been seen to crash in wine's process
  # teardown on a loaded 2-core machine (not reproducible in 60 runs): a program that
  # fails to list its tests (ctest -N has each new program list them) lists them once
  # more, and a failed test runs once more. One that then passes is named as flaky, so
  # that an intermittent fault is seen; one that fails again fails the suite.
  (cd "$here/build-windows" && { ctest -N >/dev/null || ctest -N >/dev/null; } && run_windows_suite)
  QVNCONV_COMMAND="wine $here/build-windows/tools/qvnconv.exe" "$here/build/tests/qvnconv_e2e_test" --gtest_brief=1
  # The grid of every projection identifier in every host floating-point state through
  # grid_bits.exe under wine, bit for bit against the Linux program's default run.
  GRID_BITS_COMMAND="wine $here/build-windows/tests/grid_bits.exe" "$here/build/tests/grid_bits_test" --gtest_brief=1
}

run_windows_suite() {
  ctest --output-on-failure -j 2 && return 0
  local failed
  failed=$(sed 's/^[0-9]*://' Testing/Temporary/LastTestsFailed.log | tr '\n' ' ')
  ctest --output-on-failure --rerun-failed || return 1
  echo "FLAKY under wine (failed once, passed when run again): $failed"
}

step_asan() {
  QVN_PRESET=linux-asan bash "$here/scripts/build.sh" build-asan
  (cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
}

# The clang build and a bounded run of each fuzzer (two minutes each, both at once).
step_fuzz() {
  bash "$here/fuzz/run.sh" 120
}

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(linux windows asan fuzz)
for step in "${steps[@]}"; do
  declare -F "step_$step" >/dev/null || { echo "test.sh: no step $step (linux, windows, asan, fuzz)" >&2; exit 2; }
done
bash "$here/scripts/setup.sh"
for step in "${steps[@]}"; do "step_$step"; done
