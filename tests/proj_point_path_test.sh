#!/usr/bin/env bash
# The checks of PROJ's point path list (scripts/proj_point_path.sh) on a small tree
# made here in PROJ's layout: a complete tree passes; a listed file renamed or removed,
# a folder whose pattern matches nothing, an entry without what needs it, a listed file
# never compiled, and a joined archive member held twice or missing each stop with its
# name.
#   tests/proj_point_path_test.sh
set -euo pipefail
check="$(cd "$(dirname "$0")/.." && pwd)/scripts/proj_point_path.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
problem() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A tree with the layout of PROJ's: two files of one name in two folders, as
# src/internal.cpp and src/iso19111/internal.cpp are.
tree="$work/proj"
make_tree() {
  rm -rf "$tree"
  mkdir -p "$tree/src/projections" "$tree/src/conversions" "$tree/src/iso19111"
  touch "$tree/src/fwd.cpp" "$tree/src/internal.cpp" "$tree/src/iso19111/internal.cpp" \
    "$tree/src/conversions/cart.cpp" "$tree/src/projections/merc.cpp" "$tree/src/projections/tmerc.cpp"
}
list="$work/list.txt"
cat >"$list" <<'EOF'
# a comment, and a blank line

src/fwd.cpp               transform_bench latlong_to_utm
src/conversions/cart.cpp  transform_bench clrk66_3param_to_wgs84
src/projections/*.cpp     transform_bench latlong_to_merc
EOF

# expect_stop NAME TEXT COMMAND...: the command fails and its message holds TEXT.
expect_stop() {
  local name=$1 text=$2 message
  shift 2
  if message=$("$@" 2>&1 >/dev/null); then
    problem "$name: passed"
  elif [[ $message != *"$text"* ]]; then
    problem "$name: the message does not name $text: $message"
  fi
}

# The complete tree: every listed file once, by its absolute path, and no other.
make_tree
bash "$check" files "$list" "$tree" >"$work/files" || problem "complete tree: stopped"
expected=$(printf '%s\n' src/conversions/cart.cpp src/fwd.cpp src/projections/merc.cpp src/projections/tmerc.cpp |
  sed "s|^|$(realpath "$tree")/|" | sort)
[ "$(cat "$work/files")" = "$expected" ] || problem "complete tree: listed $(cat "$work/files")"

# Each file that a change to the tree must name, and the change.
while read -r name change; do
  make_tree
  eval "$change"
  expect_stop "$change" "$name is not in PROJ's tree" bash "$check" files "$list" "$tree"
done <<'EOF'
src/fwd.cpp               mv "$tree/src/fwd.cpp" "$tree/src/forward.cpp"
src/conversions/cart.cpp  rm "$tree/src/conversions/cart.cpp"
src/conversions/cart.cpp  mv "$tree/src/conversions" "$tree/src/conversion"
src/projections/*.cpp     rm "$tree"/src/projections/*
EOF

make_tree
printf 'src/fwd.cpp\n' >"$work/unreasoned.txt"
expect_stop "an entry without what needs it" "src/fwd.cpp names nothing" \
  bash "$check" files "$work/unreasoned.txt" "$tree"

# The compiler launcher's log: every listed file must be in it.
bash "$check" files "$list" "$tree" >"$work/files"
: >"$work/log"
while read -r file; do printf '%s\tsrc/CMakeFiles/proj.dir/%s.o\n' "$file" "$(basename "$file")" >>"$work/log"; done \
  <"$work/files"
bash "$check" compiled "$tree" "$work/files" "$work/log" || problem "all compiled: stopped"
grep -v /merc.cpp "$work/log" >"$work/short_log"
expect_stop "a listed file never compiled" "never compiled: src/projections/merc.cpp" \
  bash "$check" compiled "$tree" "$work/files" "$work/short_log"
expect_stop "no listed file compiled" \
  "never compiled: src/conversions/cart.cpp src/fwd.cpp src/projections/merc.cpp src/projections/tmerc.cpp" \
  bash "$check" compiled "$tree" "$work/files" "$work/no_log"

# The archive: the logged objects' members in the archive's order; an unlisted name held
# twice passes, a listed one held twice or missing stops.
objects="$work/objects"
mkdir -p "$objects/a" "$objects/b"
for name in fwd cart merc tmerc internal; do echo "$name" >"$objects/a/$name.cpp.o"; done
echo other >"$objects/b/internal.cpp.o"
echo other >"$objects/b/merc.cpp.o"
archive="$work/libproj.a"
(cd "$objects/a" && ar qc "$archive" internal.cpp.o tmerc.cpp.o fwd.cpp.o merc.cpp.o cart.cpp.o)
ar qc "$archive" "$objects/b/internal.cpp.o"
members=$(bash "$check" members "$archive" "$work/log" | tr '\n' ' ') || problem "archive: stopped"
[ "$members" = "tmerc.cpp.o fwd.cpp.o merc.cpp.o cart.cpp.o " ] || problem "archive: members $members"
ar qc "$archive" "$objects/b/merc.cpp.o"
expect_stop "a listed member held twice" "2 members named merc.cpp.o" bash "$check" members "$archive" "$work/log"
ar d "$archive" merc.cpp.o merc.cpp.o
expect_stop "a listed member missing" "merc.cpp.o is not in the archive" \
  bash "$check" members "$archive" "$work/log"
expect_stop "no listed object" "names no object" bash "$check" members "$archive" "$work/no_log"

[ "$failures" = 0 ] || exit 1
echo "PROJ's point path checks: every case as expected"
