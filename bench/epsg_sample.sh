#!/usr/bin/env bash
# Converts one point with qvnconv and with cs2cs for each of a seeded random sample of
# the EPSG projected and geographic 2D CRSs in PROJ's database (from EPSG:4326, the
# point at the centre of the code's area of use), and counts what came of it:
#   refused      qvnconv refused the code (exit 2), counted by its reason;
#   same         the two answers within 1 mm (1e-8 degrees);
#   said         they differ by more, and qvnconv's stderr says so;
#   silent       they differ by more, or one failed, and qvnconv said nothing of it.
# A silent one is a fault: the script lists each and exits 1 when there is any.
# Usage: bench/epsg_sample.sh [count] [seed] (defaults 900 and 1). Needs a build
# (scripts/build.sh) and sqlite3; takes a minute or two.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-900}
seed=${2:-1}
qvnconv=${QVNCONV:-$here/build/tools/qvnconv}
db=${PROJ_DB:-/usr/share/proj/proj.db}
[ -x "$qvnconv" ] || bash "$here/scripts/build.sh" build >/dev/null
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] && cp "$work/verdicts" "$KEEP"; rm -rf "$work"' EXIT

# code, longitude and latitude of its area's centre (an area across the antimeridian
# has its east below its west).
sqlite3 -separator ' ' "$db" "
  SELECT c.code, (e.west_lon + e.east_lon + CASE WHEN e.east_lon < e.west_lon THEN 360 ELSE 0 END) / 2,
         (e.south_lat + e.north_lat) / 2
  FROM (SELECT auth_name, code, 'projected_crs' AS t FROM projected_crs WHERE deprecated = 0
        UNION SELECT auth_name, code, 'geodetic_crs' FROM geodetic_crs WHERE deprecated = 0 AND type = 'geographic 2D') c
  JOIN usage u ON u.object_table_name = c.t AND u.object_auth_name = c.auth_name AND u.object_code = c.code
  JOIN extent e ON e.auth_name = u.extent_auth_name AND e.code = u.extent_code
  WHERE c.auth_name = 'EPSG' GROUP BY c.code ORDER BY CAST(c.code AS INTEGER);" >"$work/all.txt"

# The same sample for the same seed on any machine: a linear congruential generator of
# our own rather than awk's rand(), which differs between awks.
awk -v n="$count" -v seed="$seed" '
  { line[NR] = $0 }
  END { s = seed; m = 2147483648
        for (i = NR; i > 1; i--) { s = (1103515245 * s + 12345) % m; j = 1 + int(s / m * i)
                                   t = line[i]; line[i] = line[j]; line[j] = t }
        for (i = 1; i <= n && i <= NR; i++) print line[i] }' "$work/all.txt" >"$work/sample.txt"

# One code: a line "code verdict details" in $work/verdicts.
one() {
  local code=$1 lon=$2 lat=$3 out
  out="$work/$code"
  # EPSG:4326 reads latitude first.
  echo "$lat $lon" | "$qvnconv" -f %.9f EPSG:4326 "EPSG:$code" >"$out.ours" 2>"$out.err" && status=0 || status=$?
  echo "$lat $lon" | cs2cs -f %.9f EPSG:4326 "EPSG:$code" >"$out.theirs" 2>/dev/null || true
  if [ "$status" = 2 ]; then
    # The reason without the names and numbers of the one code.
    reason=$(sed -n 's/.*refused: //p; s/^qvnconv: \(.*refuses.*\)/\1/p' "$out.err" | head -n 1 |
      sed -E 's/"[^"]*"/"…"/g; s/[0-9]+(\.[0-9]+)?/N/g; s/PROJ binds .* to WGS N by/PROJ binds the datum to WGS N by/; s/grid files [^,]*/grid files …/')
    echo "$code refused ${reason:-$(head -c 200 "$out.err" | tr '\n' ' ')}"
    return
  fi
  # Degrees (both coordinates below 400) or metres: 1 mm either way.
  verdict=$(paste "$out.ours" "$out.theirs" | awk '
    { a1 = $1; a2 = $2; b1 = $4; b2 = $5
      if ((a1 == "*") != (b1 == "*")) { print "fails-in-one"; exit }
      if (a1 == "*") { print "same"; exit }
      d = (a1 > b1 ? a1 - b1 : b1 - a1); e = (a2 > b2 ? a2 - b2 : b2 - a2); d = d > e ? d : e
      tol = (a1 * a1 < 160000 && a2 * a2 < 160000) ? 1e-8 : 1e-3
      print (d > tol ? sprintf("%.4g", d) : "same") }')
  if [ "$verdict" = same ]; then
    echo "$code same"
  elif grep -q "differ from cs2cs\|no answer of cs2cs" "$out.err"; then
    echo "$code said $verdict"
  else
    echo "$code silent $verdict $(tr '\n' ' ' <"$out.err")"
  fi
}
export -f one
export work qvnconv
xargs -P "$(getconf _NPROCESSORS_ONLN)" -L 1 bash -c 'one "$@"' _ <"$work/sample.txt" >"$work/verdicts"

total=$(wc -l <"$work/verdicts")
printf '%s codes (seed %s) of %s in %s\n' "$total" "$seed" "$(wc -l <"$work/all.txt")" "$db"
for verdict in same said silent refused; do
  printf '%-8s %4d\n' "$verdict" "$(awk -v v="$verdict" '$2 == v' "$work/verdicts" | wc -l)"
done
echo "refusals by reason:"
awk '$2 == "refused" { $1 = ""; $2 = ""; sub(/^  /, ""); print }' "$work/verdicts" | sort | uniq -c | sort -rn
echo "said, by distance (m or degrees): $(awk '$2 == "said" { print $3 }' "$work/verdicts" | sort -g | tr '\n' ' ')"
if grep -q ' silent ' "$work/verdicts"; then
  echo "silent differences:"
  grep ' silent ' "$work/verdicts" | sort -n
  exit 1
fi
