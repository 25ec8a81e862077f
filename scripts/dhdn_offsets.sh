#!/usr/bin/env bash
# How far qvnconv's DHDN lands from cs2cs's in some German cities, in metres on the
# ground: for the same words, +datum=potsdam, qvnconv takes the module's seven
# parameters through WGS84 and PROJ 9's cs2cs its BETA2007 grid (from proj-data).
#   scripts/dhdn_offsets.sh [qvnconv]   (default: build/tools/qvnconv)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
qvnconv=${1:-$here/build/tools/qvnconv}
# longitude latitude city
cities='13.405 52.520 Berlin
9.993 53.551 Hamburg
11.575 48.137 Munich
6.960 50.938 Cologne
8.682 50.111 Frankfurt
9.182 48.776 Stuttgart
13.738 51.050 Dresden'
words=(-f %.10f +proj=latlong +datum=WGS84 +to +proj=latlong +datum=potsdam)
paste <(cs2cs "${words[@]}" <<<"$cities") <("$qvnconv" "${words[@]}" <<<"$cities") |
  awk '{print $2, $1, $6, $5, $4}' |
  while read -r lat1 lon1 lat2 lon2 city; do
    printf '%-10s %s\n' "$city" "$(echo "$lat1 $lon1 $lat2 $lon2" | geod +ellps=bessel -I -f %.2f | awk '{print $3}')"
  done |
  awk '{print; if (NR == 1 || $2 < low) low = $2; if (NR == 1 || $2 > high) high = $2}
       END {printf "%s to %s m\n", low, high}'
