#!/usr/bin/env bash
# The release's Debian package, staged from the release's Linux tree and made with
# dpkg-deb (scripts/release.sh runs it):
#   scripts/debian_package.sh WORK DIST VERSION DESCRIPTION LINUX_TREE MANPAGE
# The module, the probe and qvnconv go to /usr/lib/i386-linux-gnu/qvncart (qvnconv finds the
# module next to itself; /usr/bin/qvnconv links to it), the headers to
# /usr/include/qvncart. The copyright file is in Debian's machine-readable format
# (scripts/debian_copyright.sh), the dependencies are dpkg-shlibdeps's, and times,
# owners and modes are fixed (SOURCE_DATE_EPOCH) so that the package's bytes follow
# from the tree.
set -euo pipefail
trap 'echo "debian_package: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")/.." && pwd)
work=$1 dist=$2 upstream_version=$3 description=$4 tree=$5 manpage=$6
version=$upstream_version-1  # the first packaging of each release
triplet=i386-linux-gnu
stage="$work/stage"
private=$stage/usr/lib/$triplet/qvncart
doc=$stage/usr/share/doc/qvncart
rm -rf "$work"
mkdir -p "$private" "$stage/usr/bin" "$stage/usr/include/qvncart" "$stage/usr/share/man/man1" "$doc" \
  "$stage/DEBIAN" "$stage/usr/share/lintian/overrides"

install -m 0644 "$tree/lib/qvncart.so" "$tree/lib/qvnprobe.so" "$private/"
install -m 0755 "$tree/bin/qvnconv" "$private/qvnconv"
ln -s "../lib/$triplet/qvncart/qvnconv" "$stage/usr/bin/qvnconv"
install -m 0644 "$tree"/include/* "$stage/usr/include/qvncart/"
gzip -9n <"$manpage" >"$stage/usr/share/man/man1/qvnconv.1.gz"
install -m 0644 "$tree/doc/example_host.c" "$tree/doc/messages-275.txt" "$doc/"
# Every page the archive ships, compressed as Debian keeps documentation.
for text in "$tree"/doc/*.md "$tree/THIRD_PARTY_NOTICES.txt"; do
  name=$(basename "$text")
  gzip -9nc -- "$text" >"$doc/$name.gz"
done
install -m 0644 "$here/release/debian/lintian-overrides" "$stage/usr/share/lintian/overrides/qvncart"

# The copyright file, in Debian's machine-readable format: LICENSE's, and a paragraph
# for each component that the notices name.
bash "$here/scripts/debian_copyright.sh" "$here/LICENSE" "$tree/THIRD_PARTY_NOTICES.txt" \
  "$here/release/third_party.txt" >"$doc/copyright"

# The changelog: one entry for the release, dated by its commit.
{
  echo "qvncart ($version) unstable; urgency=medium"
  echo
  echo "  * Release $upstream_version, from commit $(git -C "$here" rev-parse --short=12 HEAD)."
  echo
  echo " -- $(sed -n 's/^Maintainer: //p' "$here/release/debian/control")  $(date -u -R -d "@$SOURCE_DATE_EPOCH")"
} | gzip -9n >"$doc/changelog.Debian.gz"

# Dependencies of the two programs as dpkg-shlibdeps finds them; PROJ's shared library,
# which qvnconv opens only for the CRSs of PROJ's database, is suggested.
mkdir -p "$work/shlibs/debian"
printf 'Source: qvncart\n\nPackage: qvncart\nArchitecture: i386\n' >"$work/shlibs/debian/control"
depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O -e"$private/qvncart.so" -e"$private/qvnprobe.so" -e"$private/qvnconv" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "debian_package: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
# The C library at the highest GLIBC_ version that the two files need: their calls are
# bound to glibc 2.17's versions (docs/building.md), and Debian's symbols file dates
# sysconf to 2.34 for its newer constants, of which the files ask none.
glibc=$(objdump -T "$private/qvncart.so" "$private/qvnconv" | grep -o 'GLIBC_[0-9.]*' | sort -uV | tail -n 1)
# shellcheck disable=SC2001  # a regular expression, which bash's replacement has not
depends=$(sed "s/libc6 (>= [^)]*)/libc6 (>= ${glibc#GLIBC_})/" <<<"$depends")
# (the name's text may follow another printable byte, and begins qvnconv's messages)
proj_library=$(strings "$private/qvnconv" | grep -o 'libproj\.so\.[0-9][0-9]*' | sort -u | head -n 1)
suggests=$(dpkg -S "/usr/lib/$triplet/$proj_library" | sed -n '1s/:.*//p')

# The source packages whose code the two files carry, linked in statically: those
# that the notices take their statements from (a binary package by its source).
static_built_using=$(grep -oE "Debian's (source )?package [^ ;]+ [^ ;]+" "$tree/THIRD_PARTY_NOTICES.txt" |
  while read -r _ kind rest; do
    read -r -a words <<<"$rest"
    if [ "$kind" = source ]; then echo "${words[1]} (= ${words[2]})"
    else dpkg-query -W -f='${source:Package} (= ${source:Version})\n' "${words[0]}"; fi
  done | LC_ALL=C sort -u | paste -sd ',' | sed 's/,/, /g')

find "$stage" -type d -exec chmod 0755 {} +
# Installed-Size: each file's size in KiB rounded up, and 1 for each link and folder,
# as dpkg-gencontrol counts it, so that it does not depend on the file system.
installed_size=$(find "$stage" -path "$stage/DEBIAN" -prune -o -printf '%y %s\n' |
  awk '$1 == "f" { total += int(($2 + 1023) / 1024) } $1 != "f" { total += 1 } END { print total }')
sed -e "s|@VERSION@|$version|" -e "s|@INSTALLED_SIZE@|$installed_size|" -e "s|@DEPENDS@|$depends|" \
  -e "s|@SUGGESTS@|$suggests|" -e "s|@DESCRIPTION@|$description|" -e "s|@STATIC_BUILT_USING@|$static_built_using|" \
  "$here/release/debian/control" >"$stage/DEBIAN/control"
(cd "$stage" && find . -path ./DEBIAN -prune -o -type f -printf '%P\n' | sort | xargs md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$stage" "$dist/qvncart_${version}_i386.deb" >/dev/null
