#!/usr/bin/env bash
# The checks of PROJ's point path list (scripts/proj_point_path.txt) in the PROJ build
# (scripts/deps.sh). Each step stops, naming the file, where the list and PROJ part
# ways, so that a file renamed, moved or removed in a new PROJ never leaves the join
# in silence:
#   proj_point_path.sh files LIST TREE
#     prints the listed files of PROJ's source tree TREE as absolute paths; stops on the
#     entries that match no file or name nothing that needs them
#   proj_point_path.sh compiled TREE FILES LOG
#     stops on a file of FILES (as printed above) that the compiler launcher
#     (scripts/proj_arithmetic.sh) never wrote into LOG, as it does each listed file
#     it compiles ("source<TAB>object" lines)
#   proj_point_path.sh members ARCHIVE LOG
#     prints the archive's members that hold LOG's objects, in the archive's order; stops
#     on one that the archive lacks or holds twice (ar would take the wrong one)
set -euo pipefail
stop() { echo "proj_point_path: $*" >&2; exit 1; }

files() {
  local list=$1 tree=$2 path reason match found problems=
  local matches=()
  shopt -s nullglob
  while read -r path reason; do
    case $path in '' | '#'*) continue ;; esac
    [ -n "$reason" ] || problems+=" $path names nothing that needs it;"
    found=0
    for match in "$tree"/$path; do
      if [ -f "$match" ]; then matches+=("$(realpath "$match")") found=1; fi
    done
    [ "$found" = 1 ] || problems+=" $path is not in PROJ's tree $tree;"
  done <"$list"
  [ -z "$problems" ] || stop "$list:$problems"
  printf '%s\n' "${matches[@]}" | sort -u
}

compiled() {
  local tree files=$2 log=$3 missing
  tree=$(realpath "$1")
  # (no log at all: the launcher compiled no listed file)
  missing=$({ cut -f 1 "$log" 2>/dev/null || true; } | sort -u | comm -23 "$files" - | sed "s|^$tree/||" |
    paste -sd ' ')
  [ -z "$missing" ] || stop "listed in PROJ's point path but never compiled: $missing"
}

members() {
  local archive=$1 log=$2
  [ -s "$log" ] || stop "$log names no object of PROJ's point path"
  ar t "$archive" | awk '
    NR == FNR { want[$0] = 1; next }
    $0 in want { if (++count[$0] == 1) order[++k] = $0 }
    END {
      for (name in want) {
        if (!(name in count)) problem = problem " " name " is not in the archive;"
        else if (count[name] > 1) problem = problem " the archive holds " count[name] " members named " name ";"
      }
      if (problem != "") { print "proj_point_path:" problem > "/dev/stderr"; exit 1 }
      for (i = 1; i <= k; i++) print order[i]
    }' <(cut -f 2 "$log" | xargs -r -n 1 basename | sort -u) -
}

case ${1:-} in
  files) files "$2" "$3" ;;
  compiled) compiled "$2" "$3" "$4" ;;
  members) members "$2" "$3" ;;
  *) stop "usage: proj_point_path.sh files|compiled|members ..." ;;
esac
