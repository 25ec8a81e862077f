#!/usr/bin/env bash
# The release as a host team gets it: both archives unpacked into an empty folder and
# used with nothing of the build trees on any path (a wine prefix of its own for
# Windows). The unpacked qvnconv converts data/world_places.txt with the same output as
# the build tree's, every link of the shipped pages resolves inside its archive, and
# docs/example_host.c, compiled against the unpacked header alone
# (C99, -Wall -Werror -pedantic; mingw-w64 for Windows, run under wine), loads the
# unpacked module and converts a point as the unpacked qvnconv does.
#   scripts/install_test.sh DIST LINUX_BUILD_DIR WINDOWS_BUILD_DIR
set -euo pipefail
trap 'echo "install_test: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")/.." && pwd)
dist=$(cd "$1" && pwd) linux_build=$(cd "$2" && pwd) windows_build=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/data/world_places.txt" "$work/places.txt"
cd "$work"
tar -xzf "$dist"/qvncart-*-linux-i386.tar.gz
unzip -q "$dist"/qvncart-*-windows-i686.zip
linux=$(echo "$work"/qvncart-*-linux-i386) windows=$(echo "$work"/qvncart-*-windows-i686)

failures=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok: $1"; else
    echo "FAILED: $1"; diff <(echo "$2") <(echo "$3") | head -n 20; failures=$((failures + 1)); fi
}
# A program run as a user runs it: a plain PATH, no variable of ours, in this folder.
# shellcheck disable=SC2317  # called through point, host_point and convert
clean() { env -i PATH=/usr/bin:/bin HOME="$work" LC_ALL=C ${WINEPREFIX:+WINEPREFIX="$WINEPREFIX"} \
  ${WINEDEBUG:+WINEDEBUG="$WINEDEBUG"} "$@"; }
# Status and output of a conversion, carriage returns dropped (wine writes them).
convert() { { "$@" 2>&1 || echo "exit status $?"; } | tr -d '\r'; }
sample=(-r +proj=latlong +datum=WGS84 +to +proj=utm +zone=32 +datum=WGS84 places.txt)
# The point that example_host converts, with the shipped message texts, as qvnconv
# converts it: "x<TAB>y".
point() { echo "10 52" | "$@" +proj=latlong +datum=WGS84 +to +proj=utm +zone=32 +datum=potsdam \
  | tr -d '\r' | awk '{ print $1 "\t" $2 }'; }
host_point() { "$@" | tr -d '\r' | sed -n 2p; }

# Every relative link of the shipped pages leads to a file of the same archive.
for root in "$linux" "$windows"; do
  broken=$(cd "$root" && find . -name '*.md' | sort | while read -r page; do
    { grep -o ']([^)]*)' "$page" || true; } | sed 's/^](//; s/)$//; s/#.*//' | while read -r target; do
      case $target in '' | http://* | https://* | mailto:*) continue ;; esac
      [ -e "$(dirname "$page")/$target" ] || echo "$page links to $target, which the archive lacks"
    done
  done)
  check "$(basename "$root"): every link of the shipped pages resolves" "" "$broken"
done

# The zip's text files have Windows line ends, the tarball's Unix ones.
check "windows: every text file has Windows line ends" "" \
  "$(cd "$windows" && find . -type f ! -name '*.dll' ! -name '*.exe' -exec grep -lv $'\r$' {} + | sort)"
check "linux: no text file has Windows line ends" "" \
  "$(cd "$linux" && find . -type f ! -path './lib/*' ! -path './bin/*' -exec grep -l $'\r$' {} + | sort)"

# Linux.
check "linux: the unpacked qvnconv converts the sample as the build tree's does" \
  "$(convert "$linux_build/tools/qvnconv" "${sample[@]}")" "$(convert clean "$linux/bin/qvnconv" "${sample[@]}")"
gcc -m32 -std=c99 -Wall -Werror -pedantic -I "$linux/include" "$linux/doc/example_host.c" -o host -ldl -lm
check "linux: a C host on the unpacked header converts a point with the unpacked module" \
  "$(point clean "$linux/bin/qvnconv")" "$(host_point clean ./host "$linux/lib/qvncart.so" "$linux/doc/messages-275.txt")"

# Windows, under wine in a prefix of this test's own.
export WINEPREFIX="$work/wine" WINEDEBUG=-all
wineboot -i >/dev/null 2>&1
check "windows: the unpacked qvnconv.exe converts the sample as the build tree's does" \
  "$(convert wine "$windows_build/tools/qvnconv.exe" "${sample[@]}")" \
  "$(convert clean wine "$windows/qvnconv.exe" "${sample[@]}")"
i686-w64-mingw32-gcc-posix -std=c99 -Wall -Werror -pedantic -I "$windows/include" "$windows/doc/example_host.c" \
  -o host.exe
check "windows: a C host on the unpacked header converts a point with the unpacked module" \
  "$(point clean wine "$windows/qvnconv.exe")" \
  "$(host_point clean wine ./host.exe "$windows/qvncart.dll" "$windows/doc/messages-275.txt")"
wineserver -k || true
wineserver -w || true  # the server has saved the prefix before the folder goes

exit $((failures != 0))
