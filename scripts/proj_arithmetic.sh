#!/usr/bin/env bash
# The compiler launcher of the PROJ build (scripts/deps.sh): compiles each of PROJ's
# source files with SSE2 arithmetic, as the module's own code is, except the files
# listed below, which keep the x87 arithmetic of Debian's i386 libproj.
#   proj_arithmetic.sh linux|windows COMPILER ARGUMENTS...
# SSE2 gives each double once, with no extended precision kept in registers, and
# runs PROJ's point operations up to a fifth faster. The listed files hold projections
# whose inverse, at the rim of its domain (a longitude of exactly 180 degrees, the
# last steps of a series that must converge), refuses a point with x87 arithmetic
# and accepts it with SSE2, or the other way round; there the module keeps the
# decisions of Debian's PROJ, which the agreement tests compare it with.
#
# The SSE2 files that every point passes through (the projections, the calls around
# them and the helpers they share) also carry GCC's intermediate code, so that
# scripts/deps.sh can optimise them across files as one object: PROJ's small helpers
# (adjlon, pj_tsfn, aasin, ...) are then inlined into the point operations that call
# them. Inlining leaves SSE2 arithmetic as it is: each operation still rounds to a
# double, in the same order. Only for Linux: mingw's linker, linking objects into one,
# keeps the C++ runtime's inline functions in them as plain definitions, which then
# clash with the runtime's own.
set -euo pipefail
target=$1
shift
x87_files=" moll.cpp robin.cpp vandg.cpp vandg2.cpp proj_mdist.cpp "
point_path_files=" 4D_api.cpp fwd.cpp inv.cpp adjlon.cpp aasincos.cpp auth.cpp gauss.cpp mlfn.cpp msfn.cpp "
point_path_files+="phi2.cpp qsfn.cpp tsfn.cpp cart.cpp "
source=
previous=
for argument in "$@"; do
  [ "$previous" = -c ] && source=$argument
  previous=$argument
done
name=" $(basename "$source") "
case $x87_files in
  *"$name"*) exec "$@" ;;
esac
if [ "$target" = linux ]; then
  case $source in
    */src/projections/*) exec "$@" -msse2 -mfpmath=sse -flto -ffat-lto-objects ;;
  esac
  case $point_path_files in
    *"$name"*) exec "$@" -msse2 -mfpmath=sse -flto -ffat-lto-objects ;;
  esac
fi
exec "$@" -msse2 -mfpmath=sse
