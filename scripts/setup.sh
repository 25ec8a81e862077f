#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need on Debian 12: the i386
# architecture, the 32-bit toolchain and PROJ with its SQLite, GoogleTest and Google
# Benchmark for i386, the amd64 PROJ that the agreement tests' reference program and the
# amd64 benchmark link, with Google Benchmark for amd64 (both install beside the i386
# ones), clang's i386 sanitizer runtimes, lld (lld-link links the test host built in
# clang's MSVC mode), the tools the end-to-end tests compare against, what building PROJ
# and SQLite from Debian's source packages takes (a deb-src entry for the archive the
# machine already uses, dpkg-dev, tcl), and the
# Windows build's mingw-w64 (posix threads) and wine, and for the atlas headless
# Chromium (its browser test), fonts, librsvg's converter (the README's montage) and
# zlib (the test reads Chromium's screenshot), and for the release help2man (qvnconv's
# manual page), zip, man-db, lintian and diffoscope, shellcheck for the scripts; and the locales of the tests that
# run the module in hosts of comma-decimal and Turkish locales (made once).
# Does nothing when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=versions.env
source "$here/scripts/versions.env"

packages=(
  cmake ninja-build make pkg-config
  gcc-multilib g++-multilib
  clang-14 libclang-rt-14-dev llvm-14 lld-14
  libproj-dev:i386 libproj-dev:amd64 proj-data
  libgtest-dev:i386 libgmock-dev:i386
  libbenchmark-dev:i386 libbenchmark-dev:amd64
  proj-bin hyperfine strace valgrind binutils time
  dpkg-dev tcl libsqlite3-0:i386 libsqlite3-dev:i386
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix wine wine32:i386
  chromium fonts-dejavu-core librsvg2-bin zlib1g-dev:i386
  help2man zip unzip man-db lintian diffoscope shellcheck
  locales
)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# Source packages come from the same archive as the binary ones: each deb stanza of
# the machine's own sources again as deb-src.
sources_dir=/etc/apt/sources.list.d
need_update=0
if [ ! -f "$sources_dir/qvncart-src.sources" ] && [ ! -f "$sources_dir/qvncart-src.list" ]; then
  if [ -f "$sources_dir/debian.sources" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$sources_dir/debian.sources" |
      as_root tee "$sources_dir/qvncart-src.sources" >/dev/null
  else
    { grep -h '^deb ' /etc/apt/sources.list || true; } | sed 's/^deb /deb-src /' |
      as_root tee "$sources_dir/qvncart-src.list" >/dev/null
  fi
  need_update=1
fi

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
  missing=("${packages[@]}")
else
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
fi

export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -eq 0 ]; then
  [ "$need_update" = 1 ] && as_root apt-get update -qq
else
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The PROJ that the tests and benchmarks compare the module with is the one built into
# it: each of its packages must come from that source version.
for p in libproj-dev:i386 libproj-dev:amd64 proj-data proj-bin; do
  version=$(dpkg-query -W -f='${source:Version}' "$p")
  if [ "$version" != "$proj" ]; then
    echo "setup: $p is of PROJ $version, but scripts/versions.env builds PROJ $proj into the module" \
      "(docs/maintaining.md says how to move it)" >&2
    exit 1
  fi
done

# The hosts' locales of the tests: input locale, charmap, name.
while read -r input charmap name; do
  # locale -a names them in lower case without hyphens (tr_TR.iso88599)
  listed=$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]' | tr -d '-')
  locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | grep -qx "$listed" || as_root localedef -i "$input" -f "$charmap" "$name"
done <<'LOCALES'
de_DE UTF-8 de_DE.UTF-8
fr_FR UTF-8 fr_FR.UTF-8
tr_TR ISO-8859-9 tr_TR.ISO-8859-9
LOCALES
