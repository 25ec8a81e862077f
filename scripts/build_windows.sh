#!/usr/bin/env bash
# Configures and builds the Windows tree (qvncart.dll, qvnhost, qvnconv.exe and the
# tests, i686 with mingw-w64): scripts/build_windows.sh [DIR] [cmake options...]
# QVN_BUILD_TARGETS names the targets to build (default: all of them).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-windows}; shift || true
proj_prefix=$(bash "$here/scripts/deps.sh" windows)
cmake -S "$here" -B "$here/$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-i686-toolchain.cmake" \
  -DQVN_PROJ_PREFIX="$proj_prefix" -DQVN_BENCH=OFF "$@" >/dev/null
# shellcheck disable=SC2086  # the target names are words on purpose
cmake --build "$here/$dir" -j "$(nproc)" ${QVN_BUILD_TARGETS:+--target $QVN_BUILD_TARGETS}
