#!/usr/bin/env bash
# The Windows tree's emulator: runs a Windows program under wine (in the caller's
# WINEPREFIX) without wine's own messages, and hands on its standard output with Unix
# line ends. The C runtime writes \r\n, and a \r would end every suite name that ctest
# reads from a test program's list of its tests.
set -o pipefail
WINEDEBUG=-all wine "$@" | tr -d '\r'
