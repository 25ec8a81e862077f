#!/usr/bin/env bash
# shellcheck disable=SC2154  # version, module, probe, qvnconv, notices, guide, ...: the trees' release.env
# Makes a release of the committed tree into dist/:
#   qvncart-VERSION-linux-i386.tar.gz, qvncart-VERSION-windows-i686.zip,
#   qvncart_VERSION-1_i386.deb and SHA256SUMS
#   scripts/release.sh [LINUX_BUILD_DIR WINDOWS_BUILD_DIR]
# The build trees (default build-release and build-release-windows, made afresh) are
# built for the release's files only; trees that scripts/test.sh made may be named
# instead, they are brought to the commit's state first. The version comes from
# CMake's project(), the build time from the commit (SOURCE_DATE_EPOCH), and every
# archive and the package list their entries sorted, with fixed owners, modes and
# times, so two runs of one commit give the same bytes wherever they run.
set -euo pipefail
trap 'echo "release: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
  echo "release: the tree has changes that are not committed; a release is made from a commit" >&2
  exit 1
fi
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022
# The release's flags are the project's own, whatever the environment holds.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS QVN_PRESET

linux_build=${1:-build-release}
windows_build=${2:-build-release-windows}
if [ $# -eq 0 ]; then rm -rf "$linux_build" "$windows_build"; fi
# A tree that is given must be this checkout's, of its slot's platform and a plain one
# (no sanitizer, no fuzzer): any other is refused before anything touches it.
refuse() { echo "release: $*" >&2; exit 1; }
check_tree() {  # check_tree TREE TOOLCHAIN
  local cache=$1/CMakeCache.txt
  [ -f "$cache" ] || return 0
  cached() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
  [ "$(realpath -m "$(cached CMAKE_HOME_DIRECTORY)")" = "$(realpath "$here")" ] ||
    refuse "$1 was configured from $(cached CMAKE_HOME_DIRECTORY), not from this checkout ($here)"
  [ "$(basename "$(cached CMAKE_TOOLCHAIN_FILE)")" = "$2" ] ||
    refuse "$1 is a tree of $(basename "$(cached CMAKE_TOOLCHAIN_FILE)"), not of $2: are the trees swapped?"
  if [ "$(cached QVN_SANITIZE)" != OFF ] || [ "$(cached QVN_FUZZ)" != OFF ]; then
    refuse "$1 is a sanitizer or fuzzing tree, which ships nothing"
  fi
}
check_tree "$linux_build" i386-toolchain.cmake
check_tree "$windows_build" mingw-i686-toolchain.cmake
# A tree configured at another commit is configured again, so that its records carry
# this commit's build time, and its compiler and linker flags are made again from the
# toolchain alone (a tree configured with CFLAGS and the like set keeps them).
for tree in "$linux_build" "$windows_build"; do
  if [ -f "$tree/CMakeCache.txt" ]; then cmake -U 'CMAKE_*FLAGS*' "$tree" >/dev/null; fi
done
QVN_BUILD_TARGETS=release_files bash scripts/build.sh "$linux_build" >/dev/null
QVN_BUILD_TARGETS=release_files bash scripts/build_windows.sh "$windows_build" >/dev/null

# shellcheck source=/dev/null
source "$linux_build/release.env"
linux_module=$module linux_probe=$probe linux_qvnconv=$qvnconv linux_notices=$notices
# shellcheck source=/dev/null
source "$windows_build/release.env"
windows_module=$module windows_probe=$probe windows_qvnconv=$qvnconv windows_notices=$notices
# shellcheck source=/dev/null
source "$linux_build/release.env"  # the version, the description, the guide, the messages, the probe's page

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dist="$here/dist"
rm -rf "$dist"
mkdir -p "$dist"

# qvnconv's manual page from its own usage text and version, and the same as plain
# text for Windows.
help2man --no-info --help-option=-h --version-option=--version \
  --name="convert coordinates between coordinate systems with the qvncart module" \
  "$linux_qvnconv" >"$work/qvnconv.1"
MANWIDTH=80 man -l "$work/qvnconv.1" >"$work/qvnconv.txt" 2>"$work/man.err"
if [ -s "$work/man.err" ]; then cat "$work/man.err" >&2; exit 1; fi

# Files as they are shipped: without debugging information, modes fixed.
ship() {  # ship SOURCE DESTINATION MODE [STRIP]
  mkdir -p "$(dirname "$2")"
  if [ -n "${4:-}" ]; then "$4" --strip-unneeded --remove-section=.comment --remove-section=.note -o "$2" "$1"
  else cp "$1" "$2"; fi
  chmod "$3" "$2"
}
# The pages of docs/ that the shipped guide leads to, as they stand.
shipped_pages=(loading.md benchmarks.md msvc-hosts.md)
common() {  # the headers, the documentation and the licences of every archive
  local root=$1 notices=$2
  ship include/qvncart_host.h "$root/include/qvncart_host.h" 0644
  ship include/qvncart_host.hpp "$root/include/qvncart_host.hpp" 0644
  ship include/qvnprobe.h "$root/include/qvnprobe.h" 0644
  ship "$probe_page" "$root/doc/probe.md" 0644
  ship "$guide" "$root/doc/host-integration.md" 0644
  ship "$messages" "$root/doc/messages-275.txt" 0644
  ship docs/example_host.c "$root/doc/example_host.c" 0644
  local page
  for page in "${shipped_pages[@]}"; do ship "docs/$page" "$root/doc/$page" 0644; done
  ship LICENSE "$root/LICENSE" 0644
  ship "$notices" "$root/THIRD_PARTY_NOTICES.txt" 0644
}
# Directories 0755 and every time the commit's, whatever the umask and the clock.
settle() {
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

linux_name=qvncart-$version-linux-i386
root="$work/$linux_name"
ship "$linux_module" "$root/lib/qvncart.so" 0644 strip
ship "$linux_probe" "$root/lib/qvnprobe.so" 0644 strip
ship "$linux_qvnconv" "$root/bin/qvnconv" 0755 strip
ship "$work/qvnconv.1" "$root/man/man1/qvnconv.1" 0644
common "$root" "$linux_notices"
settle "$root"
tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
  -C "$work" -cf - "$linux_name" | gzip -9n >"$dist/$linux_name.tar.gz"

windows_name=qvncart-$version-windows-i686
root="$work/$windows_name"
ship "$windows_module" "$root/qvncart.dll" 0644 i686-w64-mingw32-strip
ship "$windows_probe" "$root/qvnprobe.dll" 0644 i686-w64-mingw32-strip
ship "$windows_qvnconv" "$root/qvnconv.exe" 0755 i686-w64-mingw32-strip
ship "$work/qvnconv.txt" "$root/doc/qvnconv.txt" 0644
common "$root" "$windows_notices"
# Windows line ends for the zip's text files, as Windows editors expect them.
find "$root" -type f ! -name '*.dll' ! -name '*.exe' -exec sed -i 's/$/\r/' {} +
settle "$root"
(cd "$work" && find "$windows_name" | sort | zip -q -X -9 -@ "$dist/$windows_name.zip")

bash scripts/debian_package.sh "$work/deb" "$dist" "$version" "$description" \
  "$work/$linux_name" "$work/qvnconv.1"

(cd "$dist" && sha256sum -- *.tar.gz *.zip *.deb >SHA256SUMS)
touch -d "@$SOURCE_DATE_EPOCH" "$dist"/*
ls -l "$dist"
