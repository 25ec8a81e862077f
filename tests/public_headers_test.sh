#!/usr/bin/env bash
# The public headers in each language mode that a host may compile them in: on their
# own they compile without a warning, and one false layout assertion added stops them.
# GCC (the tree's mingw-w64 compilers) in C99 and C++17; clang in its MSVC mode, where
# __GNUC__ is not defined, in C99, C11, C17, C++17 and C++20, with GNU attributes and
# __extension__ made errors, since Microsoft's compiler has neither (its C++ library
# is not on this machine: GCC's headers stand in for it).
#   tests/public_headers_test.sh SOURCE_DIR CC CXX CLANG CXX_LIBRARY_DIR...
set -euo pipefail
source_dir=$1 cc=$2 cxx=$3 clang=$4
shift 4
library=()
for dir in "$@"; do library+=(-isystem "$dir"); done
msvc=("$clang" --target=i686-pc-windows-msvc -DQVN_WITHOUT_GNU_EXTENSIONS)

failures=0
while read -r mode language standard; do
  case $mode-$language in
    gcc-c) compiler=("$cc") ;;
    gcc-c++) compiler=("$cxx") ;;
    msvc-c) compiler=("${msvc[@]}") ;;
    msvc-c++) compiler=("${msvc[@]}" "${library[@]}") ;;
  esac
  compile=("${compiler[@]}" -std="$standard" -Wall -Wextra -pedantic -Werror -fsyntax-only -x "$language"
           -I "$source_dir/include" "$source_dir/tests/programs/public_headers.c")
  if ! errors=$("${compile[@]}" 2>&1); then
    echo "FAILED: $mode $standard: the headers do not compile"; echo "$errors" | head -n 20
    failures=$((failures + 1))
  elif "${compile[@]}" -DQVN_FALSE_ASSERTION >/dev/null 2>&1; then
    echo "FAILED: $mode $standard: a false layout assertion compiles"
    failures=$((failures + 1))
  else
    echo "ok: $mode $standard"
  fi
done <<'MODES'
gcc c c99
gcc c++ c++17
msvc c c99
msvc c c11
msvc c c17
msvc c++ c++17
msvc c++ c++20
MODES
exit $((failures != 0))
