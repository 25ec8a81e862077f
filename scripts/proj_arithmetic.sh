#!/usr/bin/env bash
# The compiler launcher of the PROJ build (scripts/deps.sh): compiles each of PROJ's
# source files with SSE2 arithmetic, as the module's own code is, except the files
# listed below, which keep the x87 arithmetic of Debian's i386 libproj.
#   proj_arithmetic.sh COMPILER ARGUMENTS...
# SSE2 gives each double once, with no extended precision kept in registers, and
# runs PROJ's point operations up to a fifth faster. The listed files hold projections
# whose inverse, at the rim of its domain (a longitude of exactly 180 degrees, the
# last steps of a series that must converge), refuses a point with x87 arithmetic
# and accepts it with SSE2, or the other way round; there the module keeps the
# decisions of Debian's PROJ, which the agreement tests compare it with.
set -euo pipefail
x87_files=" moll.cpp robin.cpp vandg.cpp vandg2.cpp proj_mdist.cpp "
source=
previous=
for argument in "$@"; do
  [ "$previous" = -c ] && source=$argument
  previous=$argument
done
case $x87_files in
  *" $(basename "$source") "*) exec "$@" ;;
  *) exec "$@" -msse2 -mfpmath=sse ;;
esac
