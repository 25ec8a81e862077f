#!/usr/bin/env bash
# Configures (when the tree is new or its options changed) and builds one build tree:
#   scripts/build.sh [DIR] [cmake options...]
# QVN_BUILD_TARGETS names the targets to build (default: all of them).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}; shift || true
proj_prefix=$(bash "$here/scripts/deps.sh")
options=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/i386-toolchain.cmake" -DQVN_PROJ_PREFIX="$proj_prefix" "$@")
# A configured tree reconfigures itself when a CMake file changes; only new options
# need cmake run here.
stamp="$here/$dir/.configured-with"
if [ ! -f "$here/$dir/CMakeCache.txt" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${options[*]}" ]; then
  cmake -S "$here" -B "$here/$dir" "${options[@]}" >/dev/null
  printf '%s' "${options[*]}" >"$stamp"
fi
# shellcheck disable=SC2086  # the target names are words on purpose
cmake --build "$here/$dir" -j "$(nproc)" ${QVN_BUILD_TARGETS:+--target $QVN_BUILD_TARGETS}
