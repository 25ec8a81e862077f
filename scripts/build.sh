#!/usr/bin/env bash
# Configures (when the tree is new or its options changed) and builds one build tree
# from a preset of CMakePresets.json:
#   scripts/build.sh [DIR] [cmake options...]
# QVN_PRESET names the preset (default linux), QVN_BUILD_TARGETS the targets to build
# (default: all of them).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}; shift || true
# A relative DIR is taken inside the tree, an absolute one as it stands.
case $dir in /*) ;; *) dir=$here/$dir ;; esac
preset=${QVN_PRESET:-linux}
# A preset's name begins with the platform whose dependency build it takes.
proj_prefix=$(bash "$here/scripts/deps.sh" "${preset%%-*}")
options=(--preset "$preset" -DQVN_PROJ_PREFIX="$proj_prefix" "$@")
# A configured tree reconfigures itself when a CMake file changes; only new options or
# a changed preset need cmake run here.
stamp="$dir/.configured-with"
if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${options[*]}" ] ||
  [ "$here/CMakePresets.json" -nt "$stamp" ]; then
  (cd "$here" && cmake "${options[@]}" -B "$dir" >/dev/null)
  printf '%s' "${options[*]}" >"$stamp"
fi
# shellcheck disable=SC2086  # the target names are words on purpose
cmake --build "$dir" -j "$(nproc)" ${QVN_BUILD_TARGETS:+--target $QVN_BUILD_TARGETS}
