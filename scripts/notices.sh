#!/usr/bin/env bash
# Makes THIRD_PARTY_NOTICES.txt for the files that a release ships, from their link
# maps (ld -Map) and the table of components (release/third_party.txt):
#   scripts/notices.sh TABLE SOURCES TITLE OUT MAP...
# SOURCES is the folder of Debian's source packages that scripts/deps.sh fetched. Every
# archive that a link took a member from, and every object it loaded, must match a
# row of the table; the notices then hold, for each component that is linked, its
# licence text as its source package or its installed package has it, verbatim.
# Relative paths in a map are read from the current folder (the build tree).
set -euo pipefail

table=$1 sources=$2 title=$3 out=$4
shift 4
fail() { echo "notices: $*" >&2; exit 1; }

# The archives that a link took members from, and the objects it loaded.
linked_files() {
  awk '
    /^Archive member included to satisfy reference by file/ { members = 1; next }
    members && /^[A-Z]/ { members = 0 }  # the title of the next section
    members && /^[^ \t]/ { sub(/\(.*$/, ""); print }
    /^LOAD / && $2 ~ /\.(o|obj|res)$/ { print $2 }
  ' "$1"
}

declare -A linked=()  # file name -> path
for map in "$@"; do
  [ -f "$map" ] || fail "no link map $map"
  while IFS= read -r path; do linked[$(basename "$path")]=$path; done < <(linked_files "$map")
done

# The table's rows: component, patterns, licence.
trim() {
  local text=$1
  text=${text#"${text%%[![:space:]]*}"}
  echo "${text%"${text##*[![:space:]]}"}"
}
names=() patterns=() licences=()
while IFS='|' read -r name files licence; do
  [[ $name =~ ^[[:space:]]*(#|$) ]] && continue
  names+=("$(trim "$name")")
  patterns+=("$(trim "$files")")
  licences+=("$(trim "$licence")")
done <"$table"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One file of a Debian source package, the newest version in SOURCES, into
# $work/text (kept for a second row that names the same file); prints the version.
source_file() {
  local package=$1 path=$2 dsc version upstream tarball kept
  kept="$work/kept-$package-${path//\//-}"
  if [ -f "$kept" ]; then
    cp "$kept" "$work/text"
    cat "$kept.version"
    return
  fi
  dsc=$(find "$sources" -maxdepth 1 -name "${package}_*.dsc" | sort -V | tail -n 1)
  [ -n "$dsc" ] || fail "no source package $package in $sources (scripts/deps.sh fetches it with apt-get source)"
  version=${dsc##*/"${package}"_}
  version=${version%.dsc}
  upstream=${version%-*}
  if [[ $path == debian/* ]]; then
    tarball=$(find "$sources" -maxdepth 1 -name "${package}_${version}.debian.tar.*" | sed -n 1p)
    tar -xOf "$tarball" "$path"
  else
    tarball=$(find "$sources" -maxdepth 1 -name "${package}_${upstream}.orig.tar.*" ! -name '*.asc' | sed -n 1p)
    tar -xOf "$tarball" --wildcards --no-wildcards-match-slash "*/$path"
  fi >"$work/text" || fail "no $path in Debian's source package $package $version"
  [ -s "$work/text" ] || fail "$path of $package $version is empty"
  cp "$work/text" "$kept"
  echo "$version" | tee "$kept.version"
}

# The Debian package that installed a linked file.
installed_package() {
  local path=$1 owner
  for candidate in "$(readlink -f "$path")" "$(realpath -s "$path")"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | sed -n 1p) && [ -n "$owner" ] && { echo "${owner%%: *}"; return; }
  done
  fail "no installed package holds $path"
}

# Each section: its licence text, its origin, its components and their files.
declare -A section_text=() section_origin=() section_components=() section_files=()
order=()
add_to_section() {
  local key=$1 component=$2 file=$3
  if [ -z "${section_text[$key]+set}" ]; then
    order+=("$key")
    section_text[$key]="$work/section-${#order[@]}"
    cp "$work/text" "${section_text[$key]}"
    section_origin[$key]=$4
  elif [[ "${section_origin[$key]}" != *"$4"* ]]; then
    section_origin[$key]+="; $4"
  fi
  [[ "${section_components[$key]:-}" == *"$component"* ]] || section_components[$key]+="${section_components[$key]:+; }$component"
  [[ " ${section_files[$key]:-} " == *" $file "* ]] || section_files[$key]+="${section_files[$key]:+ }$file"
}

declare -A covered=()
own_files=()
for i in "${!names[@]}"; do
  read -r -a row_patterns <<<"${patterns[$i]}"
  read -r -a licence <<<"${licences[$i]}"
  for file in $(printf '%s\n' "${!linked[@]}" | LC_ALL=C sort); do
    matched=0
    for pattern in "${row_patterns[@]}"; do
      # shellcheck disable=SC2053  # the patterns are globs on purpose
      [[ $file == $pattern ]] && matched=1
    done
    [ $matched = 1 ] || continue
    covered[$file]=1
    case ${licence[0]} in
      own)
        [[ $file == *.a ]] && own_files+=("$file")
        ;;
      source)
        version=$(source_file "${licence[1]}" "${licence[2]}")
        if [ "${licence[3]:-}" = comment ]; then
          # The opening /* ... */ comment, without its two marker lines.
          awk 'NR == 1 && /^\/\*/ { inside = 1; next } inside && /\*\// { exit } inside' "$work/text" >"$work/part"
          mv "$work/part" "$work/text"
        fi
        add_to_section "source ${licence[1]} ${licence[2]} ${licence[3]:-}" "${names[$i]}" "$file" \
          "${licence[2]}${licence[3]:+ (its opening comment)} of Debian's source package ${licence[1]} $version"
        ;;
      installed)
        package=$(installed_package "${linked[$file]}")
        copyright=/usr/share/doc/${package%%:*}/copyright
        [ -f "$copyright" ] || fail "$package has no $copyright"
        cp "$copyright" "$work/text"
        add_to_section "installed $(readlink -f "$copyright")" "${names[$i]}" "$file" \
          "the copyright file of Debian's package $package $(dpkg-query -W -f='${Version}' "$package")"
        ;;
      *) fail "row ${names[$i]}: unknown licence source ${licence[0]}" ;;
    esac
  done
done

for file in "${!linked[@]}"; do
  [ -n "${covered[$file]:-}" ] || fail "$file (${linked[$file]}) is in the link but in no row of $table"
done

rule=$(printf '=%.0s' {1..78})
{
  echo "$title"
  echo
  echo "The files of this release carry code of the components below besides their own"
  echo "(LICENSE${own_files[*]:+: $(printf '%s\n' "${own_files[@]}" | LC_ALL=C sort -u | paste -sd ' ')})."
  echo "Each section names the components, the archives and objects of the link that hold"
  echo "their code, and where the licence text that follows comes from, verbatim."
  for key in "${order[@]}"; do
    echo
    echo "$rule"
    echo "${section_components[$key]}"
    echo "  linked from: ${section_files[$key]}"
    echo "  licence text: ${section_origin[$key]}"
    echo "$rule"
    echo
    cat "${section_text[$key]}"
  done
} >"$out.tmp"
mv "$out.tmp" "$out"
