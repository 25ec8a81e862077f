#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [DIR] [cmake options...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}; shift || true
proj_prefix=$(bash "$here/scripts/deps.sh")
cmake -S "$here" -B "$here/$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/i386-toolchain.cmake" \
  -DQVN_PROJ_PREFIX="$proj_prefix" "$@" >/dev/null
cmake --build "$here/$dir" -j "$(nproc)"
