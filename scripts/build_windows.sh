#!/usr/bin/env bash
# Configures and builds the Windows tree (qvncart.dll, qvnhost, qvnconv.exe and the
# tests, i686 with mingw-w64) from the windows preset:
#   scripts/build_windows.sh [DIR] [cmake options...]
# QVN_BUILD_TARGETS names the targets to build (default: all of them).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-windows}; shift || true
QVN_PRESET=windows exec bash "$here/scripts/build.sh" "$dir" "$@"
