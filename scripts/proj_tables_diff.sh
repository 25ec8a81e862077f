#!/usr/bin/env bash
# What PROJ 9's cs2cs lists that the module's own tables do not have, or have with
# other values: projection identifiers, ellipsoids, units and prime meridians, from
# `qvnconv -lX` beside `cs2cs -lX`. Values are compared as numbers where they are
# numbers (the module's "a=6378137.0." reads as 6378137, its unit "1/10" as 0.1).
#   scripts/proj_tables_diff.sh [qvnconv]   (default: build/tools/qvnconv)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
qvnconv=${1:-$here/build/tools/qvnconv}

# Each table's rows as "name value", the value one word.
projections() { awk '{print $1, "-"}'; }
ellipsoids() {
  awk '{split($2, a, "="); split($3, s, "="); printf "%s a=%.10g,%s=%.12g\n", $1, a[2] + 0, s[1], s[2] + 0}'
}
units() { awk '{split($2, q, "/"); printf "%s %.12g\n", $1, q[1] / (q[2] == "" ? 1 : q[2])}'; }
meridians() { awk '{print $1, $2}'; }

compare() {  # heading, list option, rows
  local heading=$1 option=$2 rows=$3 theirs ours only differ
  theirs=$(cs2cs "$option" | "$rows" | sort)
  ours=$("$qvnconv" "$option" | "$rows" | sort)
  only=$(join -v 1 <(echo "$theirs") <(echo "$ours") | awk '{print $1}' | tr '\n' ' ')
  printf '%s that PROJ 9 has and qvncart does not (%d)%s\n' "$heading" "$(wc -w <<<"$only")" "${only:+: ${only% }}"
  differ=$(join <(echo "$theirs") <(echo "$ours") | awk '$2 != $3 {printf "%s (PROJ 9 %s, qvncart %s); ", $1, $2, $3}')
  if [ -n "$differ" ]; then printf '%s that both have, with other values: %s\n' "$heading" "${differ%; }"; fi
}

compare "Projections" -lp projections
compare "Ellipsoids" -le ellipsoids
compare "Units" -lu units
compare "Prime meridians" -lm meridians
