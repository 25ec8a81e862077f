#!/usr/bin/env bash
# The Windows tree's emulator: runs a Windows program under wine (in the caller's
# WINEPREFIX) without wine's own messages, and hands on what it wrote when it ends:
# - through files, because wine's service processes, which a program may start and
#   which outlive it by the seconds that wine's server stays up, would hold a pipe
#   to the caller open that long, and ctest waits for its pipes;
# - its standard output with Unix line ends: the C runtime writes \r\n, and a \r would
#   end every suite name that ctest reads from a test program's list of its tests.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
WINEDEBUG=-all wine "$@" >"$out" 2>"$err"
status=$?
tr -d '\r' <"$out"
cat "$err" >&2
exit $status
