#!/usr/bin/env bash
# Installs what is missing, builds the module and qvnatlas, and writes the atlas of
# every projection identifier of the module to build/atlas/ (open index.html there):
#   bash scripts/atlas.sh [--montage]
# --montage also writes docs/atlas_montage.png, a dozen of the maps side by side, as
# the README shows them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
QVN_BUILD_TARGETS=qvnatlas bash "$here/scripts/build.sh" build >/dev/null

qvnatlas="$here/build/tools/qvnatlas/qvnatlas"
rm -rf "$here/build/atlas"
"$qvnatlas" --out "$here/build/atlas"

if [ "${1:-}" = --montage ]; then
  work="$here/build/atlas-montage"
  rm -rf "$work"
  "$qvnatlas" --out "$work" --montage "$work/montage.svg" \
    robin wintri moll goode ortho laea aeqd tpers merc aea bonne lagrng >/dev/null
  mkdir -p "$here/docs"
  rsvg-convert -w 1200 "$work/montage.svg" -o "$here/docs/atlas_montage.png"
  echo "docs/atlas_montage.png written"
fi
