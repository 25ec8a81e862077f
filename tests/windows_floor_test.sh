#!/usr/bin/env bash
# The oldest Windows that the Windows files load on: every function that they import is
# in the table of release/windows_imports.txt, and the host integration guide states
# the table's newest Windows as the floor ("runs on Windows X and later").
#   tests/windows_floor_test.sh OBJDUMP TABLE GUIDE FILE...
set -euo pipefail
objdump=$1 table=$2 guide=$3
shift 3
failures=0
problem() { echo "FAILED: $*"; failures=$((failures + 1)); }
order=("Windows XP" "Windows Vista" "Windows 7")

# "DLL function Windows" for each function of the table, DLL names in lower case.
listed=$(awk -F'|' '!/^#/ && NF == 3 {
  dll = tolower($1); gsub(/ /, "", dll); windows = $2; gsub(/^ +| +$/, "", windows)
  n = split($3, names, " "); for (i = 1; i <= n; i++) print dll, names[i], windows }' "$table")
newest=0
for file in "$@"; do
  while read -r dll function; do
    windows=$(awk -v d="$dll" -v f="$function" '$1 == d && $2 == f { $1 = $2 = ""; sub(/^ +/, ""); print; exit }' <<<"$listed")
    if [ -z "$windows" ]; then problem "$(basename "$file") imports $function of $dll, which the table lacks"; continue; fi
    for i in "${!order[@]}"; do [ "${order[$i]}" = "$windows" ] && [ "$i" -gt "$newest" ] && newest=$i; done
  done < <("$objdump" -p "$file" | awk '/DLL Name:/ { dll = tolower($3) } /^\t[0-9a-f]+\t +[0-9]+ / { print dll, $3 }')
done
floor=${order[$newest]}
tr "\n" " " <"$guide" | grep -q "runs on $floor *and later" || problem "$guide does not say that the files run on $floor and later"
[ "$failures" = 0 ] && echo "every import is in the table; the files run on $floor and later"
exit $((failures != 0))
