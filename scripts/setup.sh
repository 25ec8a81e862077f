#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need on Debian 12:
# the i386 architecture, the 32-bit toolchain and PROJ, GoogleTest and Google Benchmark
# for i386, clang's i386 sanitizer runtimes, and the tools the end-to-end tests compare
# against. Does nothing when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build make pkg-config
  gcc-multilib g++-multilib
  clang-14 libclang-rt-14-dev
  libproj-dev:i386 proj-data
  libgtest-dev:i386 libgmock-dev:i386
  libbenchmark-dev:i386
  proj-bin hyperfine strace valgrind binutils time
)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
  missing=("${packages[@]}")
else
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
fi

[ ${#missing[@]} -eq 0 ] && exit 0

export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -qq
as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
