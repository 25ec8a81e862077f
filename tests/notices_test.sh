#!/usr/bin/env bash
# The third-party notices against the links themselves: every archive that a shipped
# file's link took a member from, and every object it loaded from outside the build
# tree, is named in the notices; a link with a file that no component of the table
# names gets no notices, and a component whose library is not linked gets no section.
#   tests/notices_test.sh NOTICES TABLE SOURCES MAP...   (run in the build tree)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
notices=$1 table=$2 sources=$3
shift 3
failures=0
problem() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The names that the notices give as linked: its "linked from:" lines and the list of
# the project's own archives.
named=$(sed -n -e 's/^  linked from: //p' -e 's/^(LICENSE: \(.*\))\.$/\1/p' "$notices" | tr ' ' '\n')
for map in "$@"; do
  while IFS= read -r path; do
    name=$(basename "$path")
    grep -qxF "$name" <<<"$named" || problem "$name ($path, in $map) is linked but not in $notices"
  done < <(awk '
    /^Archive member included to satisfy reference by file/ { members = 1; next }
    members && /^[A-Z]/ { members = 0 }
    members && /^[^ \t]/ { sub(/\(.*$/, ""); print }
    /^LOAD \// && $2 ~ /\.(o|obj)$/ { print $2 }
  ' "$map" | sort -u)
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fixture_map() {  # a link map that took one member from each archive named
  echo "Archive member included to satisfy reference by file (symbol)"
  echo
  for archive in "$@"; do printf '%s(member.o)\n                              main.o (symbol)\n' "$archive"; done
  echo
  echo "Memory Configuration"
}

fixture_map /opt/elsewhere/libsqlite3.a /opt/elsewhere/libunlisted.a >"$work/unlisted.map"
if bash "$here/scripts/notices.sh" "$table" "$sources" title "$work/unlisted.txt" "$work/unlisted.map" 2>"$work/err"; then
  problem "a link with libunlisted.a, which no row names, got notices"
elif ! grep -q "libunlisted.a" "$work/err"; then
  problem "the refusal does not name libunlisted.a: $(cat "$work/err")"
fi

fixture_map /opt/elsewhere/libsqlite3.a >"$work/sqlite.map"
bash "$here/scripts/notices.sh" "$table" "$sources" title "$work/sqlite.txt" "$work/sqlite.map"
grep -qx "SQLite" "$work/sqlite.txt" || problem "a link of SQLite alone has no SQLite section"
grep -qx "PROJ" "$work/sqlite.txt" && problem "a link of SQLite alone has a PROJ section"

[ "$failures" = 0 ] && echo "the notices name every linked file"
exit $((failures != 0))
