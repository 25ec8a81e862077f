#!/usr/bin/env bash
# The shipped Linux files load with the C library of glibc FLOOR and later, checked as
# a wheel's auditor checks it: each file needs no library beyond the C library's own
# (libc, libm, libpthread, libdl and the loader: no C++ runtime of the system), and no
# symbol version of those libraries above FLOOR; every versioned import is, besides, at
# the highest version that FLOOR had of its name (as this machine's libraries list
# them), so that no older, other-ABI version of a function was bound by mistake. The
# same checks must refuse REFUSED, a file built against this machine's libraries as they
# come (Debian's shared PROJ).
#   tests/glibc_floor_test.sh FLOOR REFUSED FILE...
set -euo pipefail
floor=$1 refused=$2
shift 2
libraries=/lib/i386-linux-gnu
allowed="libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 ld-linux.so.2"
failures=0
problem() { echo "FAILED: $*"; failures=$((failures + 1)); }
# Version A is above version B (numbers such as 2.3.4).
above() { [ "$1" != "$2" ] && [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1)" = "$1" ]; }
# "defined|undefined version name" for each versioned symbol of a file's dynamic table
# (unversioned weak references, which stay empty, are left out).
versioned() {
  objdump -T "$1" | awk '$NF != "" && NF >= 6 {
    version = $(NF-1); gsub(/[()]/, "", version)
    if (version == "Base" || version !~ /_/) next
    print (index($0, "*UND*") ? "undefined" : "defined"), version, $NF }'
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The versions at which the C library's files define each name: "name version" lines,
# and "name default version" for the version that a plain link takes.
for library in libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 ld-linux.so.2; do
  readelf -W --dyn-syms "$libraries/$library" | awk '$7 != "UND" && $8 ~ /@GLIBC_[0-9]/ {
    split($8, part, "@"); version = $8; sub(/^[^@]*@@?GLIBC_/, "", version)
    print part[1], version; if ($8 ~ /@@/) print part[1], "default", version }'
done | sort -u >"$work/defined"

# glibc FLOOR's version of a name: the version that a plain link takes where that is not
# above FLOOR, or else the highest of its versions that is not.
floor_version() {
  local version best
  best=$(awk -v name="$1" '$1 == name && $2 == "default" { print $3 }' "$work/defined")
  if [ -n "$best" ] && ! above "$best" "$floor"; then echo "$best"; return; fi
  best=""
  while read -r version; do above "$version" "$floor" || best=$version; done < <(
    awk -v name="$1" '$1 == name && $2 != "default" { print $2 }' "$work/defined" | sort -V)
  echo "$best"
}

check() {
  local file=$1 highest=0 needed state version name best
  needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  for library in $needed; do
    [[ " $allowed " == *" $library "* ]] || problem "$file needs $library"
  done
  while read -r state version name; do
    [ "$state" = undefined ] || continue
    if [[ $version != GLIBC_[0-9]* ]]; then
      problem "$file needs $name at $version, which is not the C library's"
      continue
    fi
    version=${version#GLIBC_}
    above "$version" "$highest" && highest=$version
    if above "$version" "$floor"; then
      problem "$file needs $name@GLIBC_$version, above $floor"
      continue
    fi
    best=$(floor_version "$name")
    [ "$best" = "$version" ] || problem "$file binds $name@GLIBC_$version, but glibc $floor's is GLIBC_${best:-(none)}"
  done < <(versioned "$file")
  echo "$file: needs $(xargs <<<"$needed"), at most GLIBC_$highest"
}

for file in "$@"; do check "$file"; done
shipped_failures=$failures
check "$refused" >/dev/null
[ "$failures" -gt "$shipped_failures" ] || problem "the checks find nothing wrong with $refused"
failures=$shipped_failures
[ "$failures" = 0 ] && echo "every file loads with glibc $floor"
exit $((failures != 0))
