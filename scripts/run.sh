#!/usr/bin/env bash
# Installs what is missing, builds, and converts the bundled sample of world places
# (WGS84 latitude and longitude) with qvnconv, which runs the real qvncart.so in our
# host: to UTM zone 32, to Robinson, and to the Potsdam datum (a seven-parameter
# shift), printing the results.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
QVN_BUILD_TARGETS=qvnconv bash "$here/scripts/build.sh" build >/dev/null  # the converter and the module

qvnconv="$here/build/tools/qvnconv"
sample="$here/data/world_places.txt"
wgs84=(+proj=latlong +datum=WGS84)
status=0
convert() {
  local title=$1; shift
  printf '\n== %s\n' "$title"
  "$qvnconv" "$@" "$sample" || status=$?
}

convert "WGS84 to UTM zone 32 (metres; '*' where a place is beyond the zone's reach)" \
  -r "${wgs84[@]}" +to +proj=utm +zone=32 +datum=WGS84
convert "WGS84 to Robinson (metres)" \
  -r "${wgs84[@]}" +to +proj=robin +datum=WGS84
convert "WGS84 to the Potsdam datum (latitude first, degrees/minutes/seconds)" \
  -r -s "${wgs84[@]}" +to +proj=latlong +datum=potsdam
exit $status
