#!/usr/bin/env bash
# The release's Debian package on this machine (as root): lintian shows no tag that is
# not overridden; installed with dpkg -i, qvnconv on the PATH finds the module and converts
# data/world_places.txt as the build tree's qvnconv does, and man qvnconv renders
# without a complaint; dpkg -r then leaves none of the package's files or folders.
#   scripts/debian_check.sh DEB LINUX_BUILD_DIR
set -euo pipefail
trap 'echo "debian_check: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "$1") linux_build=$(cd "$2" && pwd)
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
failures=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok: $1"; else
    echo "FAILED: $1"; diff <(echo "$2") <(echo "$3") | head -n 20; failures=$((failures + 1)); fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every tag lintian can show, down to the pedantic and experimental ones, is fixed or
# overridden with its reason (release/debian/lintian-overrides).
lintian_all=(--pedantic --display-info --display-experimental)
if lintian --fail-on error,warning,info,pedantic,experimental "${lintian_all[@]}" "$deb" 2>/dev/null; then
  echo "ok: lintian, no tag that is not overridden"
else
  echo "FAILED: lintian"; lintian "${lintian_all[@]}" "$deb"; failures=$((failures + 1))
fi

if dpkg-query -W -f='${db:Status-Status}' qvncart 2>/dev/null | grep -qx installed; then
  echo "debian_check: qvncart is installed already; remove it first" >&2
  exit 1
fi
as_root dpkg -i "$deb" >/dev/null
cp "$here/data/world_places.txt" "$work/places.txt"
sample=(-r +proj=latlong +datum=WGS84 +to +proj=utm +zone=32 +datum=WGS84 "$work/places.txt")
convert() { "$@" 2>&1 || echo "exit status $?"; }
check "qvnconv on the PATH converts the sample as the build tree's does" \
  "$(convert "$linux_build/tools/qvnconv" "${sample[@]}")" \
  "$(cd "$work" && convert env -i PATH=/usr/bin:/bin qvnconv "${sample[@]}")"
check "qvnconv on the PATH is the package's" "/usr/bin/qvnconv" "$(env -i PATH=/usr/bin:/bin sh -c 'command -v qvnconv')"
check "man qvnconv finds the package's page" "/usr/share/man/man1/qvnconv.1.gz" "$(man -w qvnconv)"
# (the page that man -w found, rendered as man qvnconv renders it, but read as a file, so
# that man-db keeps no formatted copy of it in its cache after the package is gone)
MANWIDTH=80 man -l "$(man -w qvnconv)" >"$work/man.txt" 2>"$work/man.err" || true
check "man qvnconv renders without a complaint" "" "$(cat "$work/man.err")"
check "man qvnconv renders the page's name" "yes" "$(grep -q '^NAME' "$work/man.txt" && echo yes)"
check "man qvnconv has both forms of the command under SYNOPSIS" "2" \
  "$(sed -n '/^SYNOPSIS/,/^[A-Z]/p' "$work/man.txt" | grep -c '^ *qvnconv ')"
check "man qvnconv has each example apart under EXAMPLES" "5" \
  "$(sed -n '/^EXAMPLES/,/^[A-Z]/p' "$work/man.txt" | grep -cE '^ +(echo|qvnconv)')"

# What the package put on the machine: every file, link and folder of its own.
paths=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^$')
as_root dpkg -r qvncart >/dev/null
left=$(while IFS= read -r path; do
  if [ -L "$path" ] || [ -f "$path" ]; then echo "$path"
  elif [ -d "$path" ] && ! dpkg -S "$path" >/dev/null 2>&1; then echo "$path"; fi
done <<<"$paths")
check "dpkg -r leaves none of the package's files and folders" "" "$left"
check "no formatted copy of the manual page is left in man-db's cache" "" \
  "$(find /var/cache/man -name 'qvnconv.*' 2>/dev/null)"
check "dpkg -r leaves no record of the package" "not-installed" \
  "$(dpkg-query -W -f='${db:Status-Status}' qvncart 2>/dev/null || echo not-installed)"

exit $((failures != 0))
