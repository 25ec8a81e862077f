#!/usr/bin/env bash
# Shows that a release is reproducible: scripts/release.sh run again in a fresh clone
# of the same commit at another path, with another umask, time zone and locale, with
# compiler and linker flags of its own in the environment and at a later time, gives
# the same bytes as a first run; diffoscope compares the two dist/ folders and prints
# any difference.
#   scripts/release_reproducible.sh [FIRST_DIST]
# Without FIRST_DIST both runs are made, each in a clone of its own.
set -euo pipefail
trap 'echo "release_reproducible: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$here" rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

release_in_clone() {  # release_in_clone PATH UMASK TZ LANG [VARIABLE=VALUE...]
  git clone -q --no-hardlinks "$here" "$1"
  git -C "$1" checkout -q "$commit"
  (cd "$1" && umask "$2" && env TZ="$3" LANG="$4" LC_ALL='' "${@:5}" bash scripts/release.sh >/dev/null)
}

if [ $# -ge 1 ]; then
  first=$(cd "$1" && pwd)
else
  release_in_clone "$work/first/qvncart" 022 UTC C.UTF-8
  first="$work/first/qvncart/dist"
fi
release_in_clone "$work/second/a/longer/path/to/qvncart" 077 America/Los_Angeles C \
  CFLAGS="-O0 -DQVN_FROM_THE_ENVIRONMENT" CXXFLAGS="-O0 -fno-inline -DQVN_FROM_THE_ENVIRONMENT" \
  CPPFLAGS=-DQVN_FROM_THE_ENVIRONMENT LDFLAGS=-Wl,--build-id=none
second="$work/second/a/longer/path/to/qvncart/dist"

echo "first run:  $(cd "$first" && sha256sum -- * | sha256sum | cut -c 1-16) ($first)"
echo "second run: $(cd "$second" && sha256sum -- * | sha256sum | cut -c 1-16) ($second)"
# File by file: the folders' own metadata (inodes, devices) differs by nature.
same=1
if [ "$(ls "$first")" != "$(ls "$second")" ]; then
  echo "FAILED: the runs made different files:"; diff <(ls "$first") <(ls "$second") || true
  same=0
fi
for path in "$first"/*; do
  file=$(basename "$path")
  [ -f "$second/$file" ] || continue
  diffoscope --no-progress "$path" "$second/$file" || { echo "FAILED: $file differs (diffoscope above)"; same=0; }
done
[ "$same" = 1 ] || exit 1
echo "the two releases are byte for byte the same:"
cat "$first/SHA256SUMS"
