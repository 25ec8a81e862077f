#!/usr/bin/env bash
# qvnconv converts a file of more than 4 GiB named on its command line: a sparse file
# whose first 4 GiB are a hole (lines of NUL bytes, a newline every 16 MiB, each a line
# without coordinates) and whose end holds two points. They come out as from a small
# file of those points alone; the only complaints are the NUL lines'.
#   tests/qvnconv_large_file_test.sh QVNCONV
set -euo pipefail
qvnconv=$1
# On tmpfs a hole reads from the zero page, without filling the page cache with 4 GiB.
work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT
definitions=(-r +proj=latlong +datum=WGS84 +to +proj=utm +zone=32 +datum=WGS84)
printf '52.5 13.4\n-33.9 18.4\n' >"$work/points.txt"

hole=$((4 * 1024 * 1024 * 1024 + 16 * 1024 * 1024)) line=$((16 * 1024 * 1024))
truncate -s "$hole" "$work/big.txt"
for ((end = line - 1; end < hole; end += line)); do
  printf '\n' | dd of="$work/big.txt" bs=1 seek="$end" conv=notrunc status=none
done
cat "$work/points.txt" >>"$work/big.txt"

expected=$("$qvnconv" "${definitions[@]}" "$work/points.txt")
status=0
"$qvnconv" "${definitions[@]}" "$work/big.txt" 2>"$work/errors" | tail -c "$((${#expected} + 1))" >"$work/end" ||
  status=$?
failures=0
problem() { echo "FAILED: $*"; failures=$((failures + 1)); }
[ "$(cat "$work/end")" = "$expected" ] || problem "the points at the end came out as $(od -c "$work/end" | head -n 3)"
lines=$((hole / line))
if [ "$(grep -c ': no coordinates in this line$' "$work/errors")" != "$lines" ] ||
  [ "$(wc -l <"$work/errors")" != "$lines" ]; then
  problem "qvnconv said: $(grep -v 'no coordinates' "$work/errors" | head -n 3)"
fi
[ "$status" = 1 ] || problem "qvnconv ended with $status, not 1 (lines without coordinates)"
[ "$failures" = 0 ] && echo "a file of $(stat -c %s "$work/big.txt") bytes converts by name"
exit $((failures != 0))
