#!/usr/bin/env bash
# The third-party notices against the links themselves: every archive that a shipped
# file's link took a member from, and every object it loaded from outside the build
# tree, is named in the notices, and every member taken is listed under its archive; a
# link with a file that no component of the table names gets no notices, and a
# component whose library is not linked gets no section. Every licence that the
# notices name has its text: each licence text named is there in full, each licence of
# a machine-readable statement has its text in its paragraph or in a License
# paragraph of its own, and nothing points to a Debian system's folder of licence texts.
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

# Every member that a link took of an archive not the project's own, under its
# archive's "members of" list.
own=$(sed -n 's/^(LICENSE: \(.*\))\.$/\1/p' "$notices" | tr ' ' '\n')
listed=$(awk '/^  members of / { archive = $3; sub(/:$/, "", archive); next }
              archive && /^    / { for (i = 1; i <= NF; i++) print archive "(" $i ")"; next } { archive = "" }' "$notices")
for map in "$@"; do
  while IFS= read -r taken; do
    grep -qxF "$taken" <<<"$listed" || problem "$taken (in $map) is linked but not listed in $notices"
  done < <(awk '
    /^Archive member included to satisfy reference by file/ { members = 1; next }
    members && /^[A-Z]/ { members = 0 }
    members && /^[^ \t]/ { sub(/[ \t].*$/, ""); n = split($0, parts, "/"); print parts[n] }
  ' "$map" | grep '(' | grep -vF -f <(awk '{ print $0 "(" }' <<<"$own") | sort -u)
done

# The licence texts: each one named is there, no pointer to a system folder is left.
while IFS= read -r name; do
  grep -qxF "Licence text: $name" "$notices" || problem "the licence text $name is named but not in $notices"
done < <(grep -o '"[^"]*" (in the licence texts at the end)' "$notices" | cut -d'"' -f2 | sort -u)
left=$(grep -n "/usr/share/common-licenses" "$notices" | grep -v ":  from: /usr/share/common-licenses/" || true)
[ -z "$left" ] || problem "pointers to a system folder are left: $left"
# Each License line of a machine-readable statement's Files paragraph has its text in
# the paragraph or in a License paragraph of the same section (RULE parts the sections;
# without one the file is one section).
licences_without_text() {  # licences_without_text FILE [RULE]
  awk '
  function check(   name) { for (name in wanted) if (!(name in given)) print name " (" wanted[name] ")"; delete wanted; delete given }
  $0 == rule { rules++; if (rules % 2 == 1) check(); next }
  /^Files:/ { files = 1; paragraph = $0; next }
  /^License: / { name = $0; sub(/^License: */, "", name)
                 if (files) { pending = name } else { standalone = name }
                 next }
  /^ / && pending != "" { given[pending] = 1; pending = ""; next }
  /^ / && standalone != "" { given[standalone] = 1; standalone = ""; next }
  /^$/ { if (pending != "") wanted[pending] = paragraph; pending = ""; standalone = ""; files = 0 }
  END { check() }' rule="${2:-}" "$1"
}
while IFS= read -r missing; do problem "the licence $missing has no text in $notices"; done < <(
  licences_without_text "$notices" "$(printf '=%.0s' {1..78})")

# The Debian package's copyright file made from these notices: every licence it names
# has its text there, no name is given two texts, and every source package whose
# statements the notices give has its files there.
copyright=$(mktemp)
bash "$here/scripts/debian_copyright.sh" "$here/LICENSE" "$notices" "$table" >"$copyright"
while IFS= read -r missing; do problem "the licence $missing has no text in the package's copyright file"; done < <(
  licences_without_text "$copyright")
twice=$(sed -n 's/^License: //p' <(awk 'BEGIN { RS = "" } !/^Files:/' "$copyright") | sort | uniq -d)
[ -z "$twice" ] || problem "the package's copyright file gives these licences more than one text: $twice"
while IFS= read -r package; do
  source=$package
  dpkg-query -W "$package" >/dev/null 2>&1 && source=$(dpkg-query -W -f='${source:Package}' "$package")
  grep -q "^Files: embedded/$source/" "$copyright" ||
    problem "the package's copyright file has no paragraph for $source"
done < <(grep -oE "Debian's (source )?package [^ ;]+" "$notices" | awk '{ print $NF }' | sort -u)
rm -f "$copyright"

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
