#!/usr/bin/env bash
# The compiler launcher of the PROJ build (scripts/deps.sh): compiles every one of
# PROJ's source files with SSE2 arithmetic, as the module's own code and its math
# library are, so that each double is rounded once, with no extended precision kept in
# registers, whatever x87 precision the host has set, and PROJ's point operations run
# up to a fifth faster.
#   proj_arithmetic.sh linux|windows COMPILER ARGUMENTS...
#
# The files that every point passes through (the projections, the calls around them
# and the helpers they share) also carry GCC's intermediate code, so that
# scripts/deps.sh can optimise them across files as one object: PROJ's small helpers
# (adjlon, pj_tsfn, aasin, ...) are then inlined into the point operations that call
# them. Inlining leaves SSE2 arithmetic as it is: each operation still rounds to a
# double, in the same order. Only for Linux: mingw's linker, linking objects into one,
# keeps the C++ runtime's inline functions in them as plain definitions, which then
# clash with the runtime's own.
set -euo pipefail
target=$1
shift
point_path_files=" 4D_api.cpp fwd.cpp inv.cpp adjlon.cpp aasincos.cpp auth.cpp gauss.cpp mlfn.cpp msfn.cpp "
point_path_files+="phi2.cpp qsfn.cpp tsfn.cpp cart.cpp proj_mdist.cpp "
source=
previous=
for argument in "$@"; do
  [ "$previous" = -c ] && source=$argument
  previous=$argument
done
name=" $(basename "$source") "
if [ "$target" = linux ]; then
  case $source in
    */src/projections/*) exec "$@" -msse2 -mfpmath=sse -flto -ffat-lto-objects ;;
  esac
  case $point_path_files in
    *"$name"*) exec "$@" -msse2 -mfpmath=sse -flto -ffat-lto-objects ;;
  esac
fi
exec "$@" -msse2 -mfpmath=sse
