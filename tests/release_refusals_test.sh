#!/usr/bin/env bash
# scripts/release.sh, in a clean clone of this commit, refuses the build trees it must
# not build from, before it touches them: a tree of another checkout, the trees
# swapped (a Linux tree in the Windows place and the other way round), and a sanitizer
# tree. Each tree here is a cache file alone, which must come out as it went in, and
# no release may be made.
#   tests/release_refusals_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q --no-hardlinks "$here" "$work/clone"
git -C "$work/clone" checkout -q "$(git -C "$here" rev-parse HEAD)"
clone=$(cd "$work/clone" && pwd)
failures=0
problem() { echo "FAILED: $*"; failures=$((failures + 1)); }

tree() {  # tree NAME SOURCE TOOLCHAIN SANITIZE
  mkdir -p "$work/$1"
  printf '%s\n' "CMAKE_HOME_DIRECTORY:INTERNAL=$2" "CMAKE_TOOLCHAIN_FILE:FILEPATH=$2/cmake/$3" \
    "QVN_SANITIZE:BOOL=$4" "QVN_FUZZ:BOOL=OFF" >"$work/$1/CMakeCache.txt"
  cp "$work/$1/CMakeCache.txt" "$work/$1.before"
}
tree linux "$clone" i386-toolchain.cmake OFF
tree windows "$clone" mingw-i686-toolchain.cmake OFF
tree other "$work/another-clone" i386-toolchain.cmake OFF
tree asan "$clone" i386-toolchain.cmake ON

refused() {  # refused WHAT EXPECTED LINUX_TREE WINDOWS_TREE
  local what=$1 expected=$2
  shift 2
  if (cd "$clone" && bash scripts/release.sh "$@" >"$work/out" 2>&1); then
    problem "release.sh made a release from $what"
  elif ! grep -q "$expected" "$work/out"; then
    problem "release.sh refused $what without saying so: $(tail -n 3 "$work/out")"
  fi
  for name in linux windows other asan; do
    cmp -s "$work/$name/CMakeCache.txt" "$work/$name.before" || problem "release.sh changed the $name tree ($what)"
    [ "$(ls "$work/$name")" = CMakeCache.txt ] || problem "release.sh wrote into the $name tree ($what)"
  done
  [ ! -e "$clone/dist" ] || problem "release.sh made dist/ ($what)"
}
refused "a tree of another checkout" "not from this checkout" "$work/other" "$work/windows"
refused "swapped trees" "swapped" "$work/windows" "$work/linux"
refused "a sanitizer tree" "sanitizer" "$work/asan" "$work/windows"

[ "$failures" = 0 ] && echo "release.sh refuses every unfit tree untouched"
exit $((failures != 0))
