#!/usr/bin/env bash
# The compiler launcher of the PROJ build (scripts/deps.sh): compiles every one of
# PROJ's source files with SSE2 arithmetic, as the module's own code and its math
# library are, so that each double is rounded once, with no extended precision kept in
# registers, whatever x87 precision the host has set, and PROJ's point operations run
# up to a fifth faster.
#   proj_arithmetic.sh linux|windows FILES LOG COMPILER ARGUMENTS...
#
# The files of PROJ's point path (scripts/proj_point_path.txt; FILES holds their
# absolute paths) also carry GCC's intermediate code, so that scripts/deps.sh can
# optimise them across files as one object: PROJ's small helpers (adjlon, pj_tsfn,
# pj_msfn) are then inlined into the point operations that call them. Inlining
# leaves SSE2 arithmetic as it is: each operation still rounds to a double, in the same
# order. Only for Linux: mingw's linker, linking objects into one, keeps the C++
# runtime's inline functions in them as plain definitions, which then clash with the
# runtime's own. Each listed file compiled is written into LOG with its object, on both
# platforms, so that the build can tell a listed file that never came here.
set -euo pipefail
target=$1 files=$2 log=$3
shift 3
source=
object=
previous=
for argument in "$@"; do
  [ "$previous" = -c ] && source=$argument
  [ "$previous" = -o ] && object=$argument
  previous=$argument
done
# (a call without -c, such as CMake's link of its compiler probe, compiles no source)
path=
[ -z "$source" ] || path=$(realpath -m "$source")
if [ -n "$path" ] && grep -qxF "$path" "$files"; then
  printf '%s\t%s\n' "$path" "$object" >>"$log"
  if [ "$target" = linux ]; then exec "$@" -msse2 -mfpmath=sse -flto -ffat-lto-objects; fi
fi
exec "$@" -msse2 -mfpmath=sse
