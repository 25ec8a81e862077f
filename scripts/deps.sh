#!/usr/bin/env bash
# Builds the libraries that the module carries inside it, PROJ and SQLite (from
# Debian's source packages of the versions in scripts/versions.env) and its math
# library (the C of musl's src/math, from Debian's musl source package), as static i386
# libraries (position-independent for Linux, or for Windows with mingw-w64), and
# prints the prefix they are in:
#   prefix=$(bash scripts/deps.sh [linux|windows])
# The result is cached outside the build trees, one folder per source version,
# compiler flags and compiler launcher, so a second build on the same machine reuses it
# (QVN_DEPS_CACHE, default ~/.cache/qvncart).
#
# PROJ is compiled with the flags of Debian's own i386 libproj (-O2), on Windows too,
# with its assertions off (NDEBUG: a failed one would end the host's process) and
# scripts/proj-no-exit.patch applied (its other ways of ending the process),
# and with SSE2 arithmetic in every file (scripts/proj_arithmetic.sh); for Linux the
# files of its point path (scripts/proj_point_path.txt) are optimised across as one
# object, and a listed file that PROJ's tree, its build or its archive lacks stops the
# build (scripts/proj_point_path.sh). (mingw has no stack protector or fortified C
# library without libssp; those flags do not touch the arithmetic.) The math library
# is one source for both platforms, so that the Linux module and the DLL compute the
# same elementary functions, with the same SSE2 arithmetic, whatever the platform's own
# libm or msvcrt.dll would give; each of its objects holds inlined copies of the
# functions it calls (join_math_calls below).
set -euo pipefail

target=${1:-linux}
here=$(cd "$(dirname "$0")/.." && pwd)
launcher="$here/scripts/proj_arithmetic.sh"
point_path_list="$here/scripts/proj_point_path.txt"
point_path_check="$here/scripts/proj_point_path.sh"
no_exit_patch="$here/scripts/proj-no-exit.patch"
cache=${QVN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/qvncart}
jobs=$(nproc)

# shellcheck source=versions.env
source "$here/scripts/versions.env"
proj_version=$proj sqlite_version=$sqlite3 musl_version=$musl  # musl's source is only read for its math
installed_proj=$(dpkg-query -W -f='${source:Version}' libproj-dev:i386 2>/dev/null || true)
if [ "$installed_proj" != "$proj_version" ]; then
  echo "deps: scripts/versions.env builds PROJ $proj_version into the module, but the PROJ its tests compare" \
    "it with (libproj-dev:i386) is ${installed_proj:-not installed}: run scripts/setup.sh, or move the version" \
    "(docs/maintaining.md)" >&2
  exit 1
fi

sqlite_defines="-DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0"
proj_options=(
  -DBUILD_SHARED_LIBS=OFF -DENABLE_TIFF=OFF -DENABLE_CURL=OFF -DBUILD_APPS=OFF
  -DBUILD_TESTING=OFF -DNLOHMANN_JSON_ORIGIN=internal -DCMAKE_BUILD_TYPE=None
)
case $target in
  linux)
    cc=gcc
    cxx=g++
    ar="ar"
    nm="nm"
    objcopy="objcopy"
    cflags="-m32 -O2 -fPIC -fstack-protector-strong -D_FORTIFY_SOURCE=2 -DNDEBUG -D_FILE_OFFSET_BITS=64"
    math_cflags="-m32 -fPIC"
    proj_options+=(-DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_LIBRARY_ARCHITECTURE=i386-linux-gnu)
    ;;
  windows)
    # The compilers, the system and its search roots are those of the Windows tree's
    # toolchain file, and binutils go with the compiler's name.
    toolchain="$here/cmake/mingw-i686-toolchain.cmake"
    setting() { sed -n "s/^set($1 \(.*\))\$/\1/p" "$toolchain"; }
    cc=$(setting CMAKE_C_COMPILER)
    cxx=$(setting CMAKE_CXX_COMPILER)
    tools=${cc%gcc-posix}
    ar=${tools}ar
    nm=${tools}nm
    objcopy=${tools}objcopy
    cflags="-O2 -DNDEBUG"
    math_cflags="-Wno-attributes"  # PE has no symbol visibility: musl's hidden marks do nothing
    proj_options+=(-DCMAKE_AR="/usr/bin/${tools}ar" -DCMAKE_RANLIB="/usr/bin/${tools}ranlib")
    for name in CMAKE_SYSTEM_NAME CMAKE_SYSTEM_PROCESSOR CMAKE_RC_COMPILER CMAKE_FIND_ROOT_PATH \
      CMAKE_FIND_ROOT_PATH_MODE_PROGRAM CMAKE_FIND_ROOT_PATH_MODE_LIBRARY CMAKE_FIND_ROOT_PATH_MODE_INCLUDE; do
      proj_options+=(-D"$name=$(setting "$name")")
    done
    ;;
  *) echo "deps: unknown target $target (linux or windows)" >&2; exit 2 ;;
esac
# musl's own flags for its C sources (those of its configure: C99 against its own
# headers, no built-in assumptions about the functions it defines, rounding as the
# program sets it), with SSE2 arithmetic: FLT_EVAL_METHOD is then 0 and double_t is
# double, so each function rounds as it does on a 64-bit machine.
math_cflags+=" -O2 -msse2 -mfpmath=sse -std=c99 -nostdinc -ffreestanding -fexcess-precision=standard"
math_cflags+=" -frounding-math -D_XOPEN_SOURCE=700"
# For the joins below: GCC's intermediate code beside the machine code, room to
# inline a kernel of a few hundred instructions (GCC's -O2 inlines no more than 15 of a
# function not marked inline), and leave to inline the public functions too (atan
# into atan2): nothing outside the module can take their place, which only exports
# its entry points.
math_cflags+=" -flto -ffat-lto-objects --param=max-inline-insns-auto=300 -fno-semantic-interposition"
key=$(printf '%s\n' "$proj_version" "$sqlite_version" "$musl_version" "$cflags" "$math_cflags" "$sqlite_defines" \
  "${proj_options[*]}" "$("$cc" --version | head -n 1)" \
  "$(cat "$launcher" "$point_path_list" "$point_path_check" "$no_exit_patch" "$0" ${toolchain:+"$toolchain"})" |
  sha256sum | cut -c 1-12)
prefix="$cache/proj-${proj_version}-sqlite-${sqlite_version}-$target-i386-$key"

log() { echo "deps: $*" >&2; }

# Debian's source packages, checked by apt against the signed archive indices and by
# dpkg-source against their .dsc; kept in the cache for the next build.
sources="$cache/sources"
mkdir -p "$sources"
fetch() {
  local package=$1 version=$2
  [ -f "$sources/${package}_${version#*:}.dsc" ] && return
  log "fetching Debian's source package $package $version"
  # apt's own complaints pass; whether the source came is checked next
  (cd "$sources" || exit 1; apt-get source --download-only -qq "$package=$version" 2>&1 | grep -v unsandboxed >&2 || true)
  [ -f "$sources/${package}_${version#*:}.dsc" ] || { log "could not fetch $package $version"; exit 1; }
}
fetch proj "$proj_version"
fetch sqlite3 "$sqlite_version"
fetch musl "$musl_version"
# The C library's sources are only read, for the licence statements of its objects that
# a Linux link takes in (scripts/notices.sh): those of the installed libc6-dev.
if [ "$target" = linux ]; then
  fetch glibc "$(dpkg-query -W -f='${source:Version}' libc6-dev:i386)"
fi

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The work folder's random name stays out of the objects (and out of the cache key),
# so that builds on two machines give the same bytes.
cflags+=" -ffile-prefix-map=$work=/qvncart-deps"
math_cflags+=" -ffile-prefix-map=$work=/qvncart-deps"
unpack() {
  dpkg-source -x "$1" "$2" >"$work/unpack.log" 2>&1 || { cat "$work/unpack.log" >&2; exit 1; }
}
unpack "$sources/proj_${proj_version}.dsc" "$work/proj"
unpack "$sources/sqlite3_${sqlite_version}.dsc" "$work/sqlite"
unpack "$sources/musl_${musl_version}.dsc" "$work/musl"
patch -s -d "$work/proj" -p1 <"$no_exit_patch"

stage="$work/prefix"
mkdir -p "$stage/lib" "$stage/include"

log "building SQLite $sqlite_version for $target (amalgamation, static)"
mkdir -p "$work/sqlite-build"
(cd "$work/sqlite-build" && "$work/sqlite/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
# shellcheck disable=SC2086
"$cc" $cflags $sqlite_defines -c "$work/sqlite-build/sqlite3.c" -o "$work/sqlite-build/sqlite3.o"
"$ar" rcs "$stage/lib/libsqlite3.a" "$work/sqlite-build/sqlite3.o"
cp "$work/sqlite-build/sqlite3.h" "$stage/include/"

# On i386 a call passes its doubles on the stack and returns one on the x87 stack:
# the caller stores a double, often as two halves, the callee loads it whole, and the
# result goes from an SSE register to memory to the x87 stack and back. Each such
# crossing waits for its store to reach the load (a failed forward for the halves), and
# musl's functions cross several times per call (sincos calls __rem_pio2, __sin and
# __cos, atan2 calls atan, asinh log1p): a sincos took 82 ns, and 28 ns with its
# kernels inlined. So each object of the library is linked, optimised across, with the
# objects of the functions it calls (the whole chain of them, data tables excepted),
# which GCC then inlines; those copies are made local to the object, so that every
# function keeps the one definition the library exports. Inlining leaves the SSE2
# arithmetic as it is: each operation still rounds once, in the same order, so every
# function gives the bits it gave called.
join_math_calls() {
  local defined="$math_build/defined.txt" wanted="$math_build/wanted.txt"
  mkdir -p "$math_build/joined"
  # object, then each function it defines; object, then each symbol it leaves undefined
  (cd "$math_build" && "$nm" --defined-only ./*.o | awk '/:$/ { o = $1; sub(/:$/, "", o); sub(/^\.\//, "", o) }
    NF == 3 && $2 ~ /^[TW]$/ { print o, $3 }') >"$defined"
  (cd "$math_build" && "$nm" --undefined-only ./*.o | awk '/:$/ { o = $1; sub(/:$/, "", o); sub(/^\.\//, "", o) }
    NF == 2 && $1 == "U" { print o, $2 }') >"$wanted"
  # for each object, the objects that its calls lead to, itself first: joined/OBJECT.list
  awk -v out="$math_build/joined" '
    FILENAME == ARGV[1] { objects[$1] = 1; next }
    FILENAME == ARGV[2] { definer[$2] = $1; next }
    { wants[$1] = wants[$1] " " $2 }
    END {
      for (start in objects) {
        delete seen; n = 1; todo[1] = start; seen[start] = 1
        for (i = 1; i <= n; i++) {
          count = split(wants[todo[i]], names, " ")
          for (k = 1; k <= count; k++) {
            o = definer[names[k]]
            if (o != "" && !(o in seen)) { seen[o] = 1; todo[++n] = o }
          }
        }
        list = out "/" start ".list"
        for (i = 1; i <= n; i++) print todo[i] >list
        close(list)
      }
    }' <(cd "$math_build" && printf '%s\n' *.o) "$defined" "$wanted"
  # shellcheck disable=SC2016,SC2086  # the flags are words on purpose
  (cd "$math_build" && printf '%s\n' *.o | xargs -P "$jobs" -I{} sh -c '
    set -e
    object=$1 cc=$2 nm=$3 objcopy=$4 flags=$5
    $cc $flags -nostdlib -r -flto=1 -flinker-output=nolto-rel -o "joined/$object" $(cat joined/$object.list)
    # its own functions stay global, and the PC thunks of position-independent code,
    # which every object defines in a section of its own that the linker keeps once
    { "$nm" --defined-only "$object"; "$nm" --defined-only "joined/$object" | grep " __x86[.]get_pc_thunk"; } |
      awk "NF == 3 && \$2 ~ /^[A-Z]$/ { print \$3 }" >"joined/$object.keep"
    "$objcopy" --keep-global-symbols="joined/$object.keep" "joined/$object"' _ {} "$cc" "$nm" "$objcopy" "$math_cflags")
}

# The math library: every C file of musl's src/math itself, compiled against musl's
# own headers (its i386 ones; bits/alltypes.h made as musl's build makes it), not the
# platform's. Of its folders (src/math/i386, src/math/x86_64, ...), which hold the x87
# assembly and the C that is tied to one machine, only x86_64's sqrt and fabs take the
# place of the portable ones, being SSE2 instructions: IEEE 754 fixes the square
# root's rounding, so the instruction gives the bits of the portable integer
# arithmetic at a small part of its time, and fabs clears the sign in a register,
# where the portable C writes the halves of the double apart and reads them back
# whole, a stall. Inside the library they are the compiler's own instructions, inline
# (musl's flags leave its built-ins off): hypot, asinh, atan and atan2, of which
# PROJ's points take several, call them every time.
# musl is MIT-licensed; its copyright notice is the COPYRIGHT file at the top of the
# source package (musl_1.2.3.orig.tar.gz, musl-1.2.3/COPYRIGHT).
log "building musl $musl_version's math for $target (portable C, SSE2, static)"
musl="$work/musl"
math_build="$work/math-build"
mkdir -p "$math_build/include/bits"
sed -f "$musl/tools/mkalltypes.sed" "$musl/arch/i386/bits/alltypes.h.in" "$musl/include/alltypes.h.in" \
  >"$math_build/include/bits/alltypes.h"
portable=()
for file in "$musl"/src/math/*.c; do
  case ${file##*/} in sqrt.c | fabs.c) ;; *) portable+=("$file") ;; esac
done
# shellcheck disable=SC2086  # the flags are words on purpose
(cd "$math_build" && printf '%s\n' "${portable[@]}" | xargs -P "$jobs" -n 16 "$cc" $math_cflags \
  -Dsqrt=__builtin_sqrt -Dfabs=__builtin_fabs \
  -I"$musl/arch/i386" -I"$musl/arch/generic" -I"$musl/src/include" -I"$musl/src/internal" \
  -I"$math_build/include" -I"$musl/include" -c)
# shellcheck disable=SC2086
for function in sqrt fabs; do
  "$cc" $math_cflags -I"$math_build/include" -I"$musl/include" -c "$musl/src/math/x86_64/$function.c" \
    -o "$math_build/$function.o"
done
join_math_calls  # (above)
"$ar" rcs "$stage/lib/libmusl_math.a" "$math_build"/joined/*.o

log "building PROJ $proj_version for $target (static, SSE2)"
point_path_files="$work/point_path.files"
point_path_log="$work/point_path.log"
bash "$point_path_check" files "$point_path_list" "$work/proj" >"$point_path_files"
# PROJ makes its proj.db with a native sqlite3 program; the module never reads
# proj.db, so the step is given a program that only creates the file.
cmake -S "$work/proj" -B "$work/proj-build" -G Ninja "${proj_options[@]}" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_C_COMPILER_LAUNCHER="$launcher;$target;$point_path_files;$point_path_log" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher;$target;$point_path_files;$point_path_log" \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX=/qvncart-deps \
  -DCMAKE_INSTALL_LIBDIR=lib \
  -DSQLITE3_INCLUDE_DIR="$stage/include" -DSQLITE3_LIBRARY="$stage/lib/libsqlite3.a" \
  -DEXE_SQLITE3=/usr/bin/touch >/dev/null
cmake --build "$work/proj-build" -j "$jobs" >/dev/null
bash "$point_path_check" compiled "$work/proj" "$point_path_files" "$point_path_log"
# Installed under a fixed name (PROJ compiles its install prefix in, as the data folder
# that the module never opens), so that the random work folder stays out of the code.
DESTDIR="$work/installed" cmake --install "$work/proj-build" >/dev/null
rm -rf "$work/installed/qvncart-deps/share/proj"
cp -a "$work/installed/qvncart-deps/." "$stage/"

# For Linux the files of PROJ's point path hold GCC's intermediate code beside their
# machine code (scripts/proj_arithmetic.sh); they are linked into one object, optimised
# across them, that takes their place in the archive. What uses the archive then sees
# ordinary machine code only, so the module's renaming of PROJ's calls reaches that
# code too, and no linker, GCC's or clang's, needs GCC's LTO plugin for it.
join_point_path() {
  local members="$work/members" listing point_path
  listing=$(bash "$point_path_check" members "$stage/lib/libproj.a" "$point_path_log")
  mapfile -t point_path <<<"$listing"
  mkdir -p "$members"
  (cd "$members" && ar x "$stage/lib/libproj.a" "${point_path[@]}")
  log "optimising PROJ's point path across its ${#point_path[@]} files"
  # shellcheck disable=SC2086  # the flags are words on purpose
  (cd "$members" && "$cxx" $cflags -msse2 -mfpmath=sse -nostdlib -r -flto="$jobs" -flinker-output=nolto-rel \
    -o proj_point_path.o "${point_path[@]}")
  ar d "$stage/lib/libproj.a" "${point_path[@]}"
  ar rs "$stage/lib/libproj.a" "$members/proj_point_path.o"
}
if [ "$target" = linux ]; then join_point_path; fi
# PROJ's CMake package files name the install prefix and the staging folder; they are
# read from the cache.
grep -rlE "$stage|/qvncart-deps" "$stage/lib/cmake" "$stage/lib/pkgconfig" |
  xargs -r sed -i -e "s|$stage|$prefix|g" -e "s|/qvncart-deps|$prefix|g"

touch "$stage/.complete"
mkdir -p "$(dirname "$prefix")"
rm -rf "$prefix"
mv "$stage" "$prefix"
log "PROJ, SQLite and the math library are in $prefix"
echo "$prefix"
