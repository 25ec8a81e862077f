#!/usr/bin/env bash
# Makes THIRD_PARTY_NOTICES.txt for the files that a release ships, from their link
# maps (ld -Map) and the table of components (release/third_party.txt):
#   scripts/notices.sh TABLE SOURCES TITLE OUT MAP...
# SOURCES is the folder of Debian's source packages that scripts/deps.sh fetched. Every
# archive that a link took a member from, and every object it loaded, must match a
# row of the table. The notices then hold, for each component that is linked, the
# members and objects of it that the links took, and the copyright and licence
# statements that apply to them, verbatim from its source package or its installed
# package (the parts of those that speak of files the links did not take are left
# out, as the table says). A statement's reference to a licence text of Debian's
# /usr/share/common-licenses is replaced by the text's name, and each text so named, or
# named by a row, follows in full at the end, copied from this machine's
# /usr/share/common-licenses. Relative paths in a map are read from the current
# folder (the build tree).
set -euo pipefail

table=$1 sources=$2 title=$3 out=$4
shift 4
fail() { echo "notices: $*" >&2; exit 1; }
licences=/usr/share/common-licenses

# The archive members that a link took, as "archive(member)", and the objects it
# loaded.
linked_files() {
  awk '
    /^Archive member included to satisfy reference by file/ { members = 1; next }
    members && /^[A-Z]/ { members = 0 }  # the title of the next section
    members && /^[^ \t]/ { sub(/[ \t].*$/, ""); print }
    /^LOAD / && $2 ~ /\.(o|obj|res)$/ { print $2 }
  ' "$1"
}

declare -A linked=()   # file name (an archive's or an object's) -> path
declare -A members=()  # archive name -> its members that a link took, one a line
for map in "$@"; do
  [ -f "$map" ] || fail "no link map $map"
  while IFS= read -r entry; do
    path=${entry%%(*}
    linked[$(basename "$path")]=$path
    if [[ $entry == *"("*")" ]]; then
      member=${entry#*(}
      member=${member%)}
      members[$(basename "$path")]+="$member"$'\n'
    fi
  done < <(linked_files "$map")
done

# The table's rows: component, patterns, statements.
trim() {
  local text=$1
  text=${text#"${text%%[![:space:]]*}"}
  echo "${text%"${text##*[![:space:]]}"}"
}
names=() patterns=() statements=()
while IFS='|' read -r name files statement; do
  [[ $name =~ ^[[:space:]]*(#|$) ]] && continue
  names+=("$(trim "$name")")
  patterns+=("$(trim "$files")")
  statements+=("$(trim "$statement")")
done <"$table"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The newest version of a Debian source package in SOURCES.
source_version() {
  local dsc
  dsc=$(find "$sources" -maxdepth 1 -name "${1}_*.dsc" | sort -V | tail -n 1)
  [ -n "$dsc" ] || fail "no source package $1 in $sources (scripts/deps.sh fetches it with apt-get source)"
  dsc=${dsc##*/"${1}"_}
  echo "${dsc%.dsc}"
}

# One file of a Debian source package (PATH under debian/ from its Debian tarball, else
# from its upstream tarball), to standard output.
source_file() {
  local package=$1 path=$2 version tarball
  version=$(source_version "$package")
  if [[ $path == debian/* ]]; then
    tarball=$(find "$sources" -maxdepth 1 -name "${package}_${version#*:}.debian.tar.*" | sed -n 1p)
    tar -xOf "$tarball" "$path"
  else
    tarball=$(find "$sources" -maxdepth 1 -name "${package}_${version%-*}.orig.tar.*" ! -name '*.asc' | sed -n 1p)
    tar -xOf "$tarball" --wildcards --no-wildcards-match-slash "*/$path"
  fi 2>/dev/null || fail "no $path in Debian's source package $package $version"
}

# The opening /* ... */ comment of a source file, without its marker lines' marks.
opening_comment() {
  awk 'NR == 1 && /^\/\*/ { inside = 1; sub(/^\/\* ?/, "") }
       inside && /\*\// { sub(/ *\*\/.*$/, ""); if ($0 != "") print; exit }
       inside' "$1"
}

# The Debian package that installed a linked file.
installed_package() {
  local path=$1 owner candidate
  for candidate in "$(readlink -f "$path")" "$(realpath -s "$path")"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | sed -n 1p) && [ -n "$owner" ] && { echo "${owner%%: *}"; return; }
  done
  fail "no installed package holds $path"
}

# The source file stems of the members that the links took of some archives: the name
# without its compiler's suffixes and without the prefix that automake gives (of
# "lib32_libmingwex_a-strtok_r.o", "strtok_r"; of "patterson.cpp.o", "patterson").
member_stems() {
  local archive
  for archive in "$@"; do printf '%s' "${members[$archive]:-}"; done |
    sed -e 's/^.*_l\{0,1\}a-//' -e 's/\.[A-Za-z]*$//' -e 's/\.[A-Za-z+]*$//' | sort -u
}

# The paragraphs of a machine-readable copyright file (DEP-5) that speak of linked
# files: each Files paragraph but those whose every pattern is named by EXCEPT (a
# word ending in "/" names every pattern under it, any other word one pattern); with
# STEMS, also only those with a pattern for every file of a folder ("dir/*"), for a
# file one of whose stems the links took, or for a header under one of HEADERS (which
# the sources of those files include); and the stand-alone License paragraphs that the
# kept ones name.
dep5_part() {  # dep5_part FILE EXCEPT STEMS HEADERS
  awk -v except="$2" -v stems_file="$3" -v headers="$4" '
    BEGIN {
      n = split(except, words, " "); for (i = 1; i <= n; i++) excepted[words[i]] = 1
      if (stems_file != "") while ((getline stem < stems_file) > 0) stems[stem] = 1
      n = split(headers, words, " "); for (i = 1; i <= n; i++) header_folders[words[i]] = 1
      RS = ""; FS = "\n"
    }
    function named(pattern,   word) {
      if (pattern in excepted) return 1
      for (word in excepted) if (word ~ /\/$/ && index(pattern, word) == 1) return 1
      return 0
    }
    function taken(pattern,   base, stem) {
      if (stems_file == "") return 1
      base = pattern; sub(/^.*\//, "", base)
      if (base == "*") return 1
      if (base ~ /\.(h|hpp)$/) for (folder in header_folders) if (index(pattern, folder) == 1) return 1
      for (stem in stems) {
        # the pattern as a shell glob, against the stem with any extension
        glob = base; gsub(/\./, "\\.", glob); gsub(/\*/, ".*", glob); gsub(/\?/, ".", glob)
        if ((stem ".c") ~ ("^" glob "$") || (stem ".S") ~ ("^" glob "$") || (stem ".cpp") ~ ("^" glob "$")) return 1
      }
      return 0
    }
    NR == 1 && $1 ~ /^Format:/ { header = $0; next }
    $1 ~ /^Files:/ {
      patterns = ""
      for (i = 1; i <= NF; i++) {
        line = $i
        if (i > 1 && line !~ /^ /) break
        sub(/^Files: */, "", line); patterns = patterns " " line
      }
      n = split(patterns, list, " "); keep = 0
      for (i = 1; i <= n; i++) if (!named(list[i]) && taken(list[i])) keep = 1
      if (!keep) next
      kept[++count] = $0
      for (i = 1; i <= NF; i++) if ($i ~ /^License:/) { name = $i; sub(/^License: */, "", name); used[name] = 1 }
      next
    }
    $1 ~ /^License:/ { name = $1; sub(/^License: */, "", name); standalone[name] = $0; order[++licences] = name; next }
    { kept[++count] = $0 }  # a header paragraph of another kind
    END {
      if (header != "") print header "\n"
      for (i = 1; i <= count; i++) print kept[i] "\n"
      for (i = 1; i <= licences; i++) {
        name = order[i]
        for (u in used) if (index(" " u " ", " " name " ") || u == name) { print standalone[name] "\n"; break }
      }
    }
  ' "$1"
}

# The lines of a file from one that matches FROM to the last before one that matches
# TO, for each FROM TO pair; every FROM must be found.
excerpts() {  # excerpts FILE FROM TO [FROM TO]...
  local file=$1
  shift
  while [ $# -ge 2 ]; do
    grep -qE -- "$1" "$file" || fail "no line matching '$1' in $file"
    awk -v from="$1" -v to="$2" '$0 ~ from { inside = 1 } inside && $0 ~ to && !($0 ~ from) { exit } inside' "$file"
    echo
    shift 2
  done
}

# Each section: its statement text, its origin, its components and their files.
declare -A section_text=() section_origin=() section_components=() section_files=() section_members=()
order=()
declare -A named_texts=()  # licence texts that rows name
add_to_section() {  # add_to_section KEY COMPONENT FILE ORIGIN (the text in $work/text)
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
  read -r -a statement <<<"${statements[$i]}"
  # "licence EXPRESSION" at the very end names the licence for the package's copyright
  # file (scripts/debian_copyright.sh); "texts NAME..." before it names licence texts
  # that the statement needs.
  for w in "${!statement[@]}"; do
    [ "${statement[$w]}" = licence ] && { statement=("${statement[@]:0:$w}"); break; }
  done
  for w in "${!statement[@]}"; do
    if [ "${statement[$w]}" = texts ]; then
      for name in "${statement[@]:$((w + 1))}"; do named_texts[$name]=1; done
      statement=("${statement[@]:0:$w}")
      break
    fi
  done
  row_files=()
  for file in $(printf '%s\n' "${!linked[@]}" | LC_ALL=C sort); do
    for pattern in "${row_patterns[@]}"; do
      # shellcheck disable=SC2053  # the patterns are globs on purpose
      if [[ $file == $pattern ]]; then row_files+=("$file"); covered[$file]=1; break; fi
    done
  done
  [ ${#row_files[@]} -gt 0 ] || continue
  [[ ${statement[0]} == own ]] && { for file in "${row_files[@]}"; do [[ $file == *.a ]] && own_files+=("$file"); done; continue; }
  key="${statement[*]}"
  case ${statement[0]} in
    source)  # source PACKAGE PATH [comment | FROM TO...]
      source_file "${statement[1]}" "${statement[2]}" >"$work/whole"
      what=${statement[2]}
      if [ "${statement[3]:-}" = comment ]; then
        opening_comment "$work/whole" >"$work/text"
        what+=" (its opening comment)"
      elif [ ${#statement[@]} -gt 3 ]; then
        excerpts "$work/whole" "${statement[@]:3}" >"$work/text"
        what="parts of $what"
      else
        cp "$work/whole" "$work/text"
      fi
      origin="$what of Debian's source package ${statement[1]} $(source_version "${statement[1]}")"
      ;;
    source-dep5)  # source-dep5 PACKAGE PATH [except WORD...]
      source_file "${statement[1]}" "${statement[2]}" >"$work/dep5"
      dep5_part "$work/dep5" "${statement[*]:4}" "" "" >"$work/text"
      origin="the paragraphs of ${statement[2]} of Debian's source package ${statement[1]} $(source_version "${statement[1]}") that speak of linked files"
      ;;
    sources)  # sources PACKAGE OBJECT=PATH[,PATH]...: the opening comments of the sources of each object taken
      : >"$work/text"
      declare -A quoted=()
      for file in "${row_files[@]}"; do
        taken=$file
        [[ $file == *.a ]] && taken=$(printf '%s' "${members[$file]:-}")
        for object in $taken; do
          paths=""
          for mapping in "${statement[@]:2}"; do [ "${mapping%%=*}" = "$object" ] && paths=${mapping#*=}; done
          [ -n "$paths" ] || fail "row ${names[$i]} names no source for $object (of $file)"
          for path in ${paths//,/ }; do
            if [ -z "${quoted[$path]:-}" ]; then
              source_file "${statement[1]}" "$path" >"$work/whole"
              { echo "$path (in $object):"; opening_comment "$work/whole" | sed -e 's/^/  /' -e 's/^ *$//'; echo; } >>"$work/text"
              quoted[$path]=1
            fi
          done
        done
      done
      unset quoted
      origin="the opening comment of each source of the objects taken, of Debian's source package ${statement[1]} $(source_version "${statement[1]}")"
      ;;
    installed | installed-dep5)  # installed [FROM TO]... | installed-dep5 [headers FOLDER...] [except WORD...]
      package=$(installed_package "${linked[${row_files[0]}]}")
      copyright=/usr/share/doc/${package%%:*}/copyright
      [ -f "$copyright" ] || fail "$package has no $copyright"
      if [ "${statement[0]}" = installed-dep5 ]; then
        stems=()
        for file in "${row_files[@]}"; do [[ $file == *.a ]] && stems+=("$file"); done
        member_stems "${stems[@]}" >"$work/stems"
        options="${statement[*]:1}"
        header_folders="" excepted=${options#*except }
        [[ $options == headers* ]] && header_folders=${options#headers } && header_folders=${header_folders%% except *}
        [[ $options == *except* ]] || excepted=""
        dep5_part "$copyright" "$excepted" "$work/stems" "$header_folders" >"$work/text"
        origin="the paragraphs of the copyright file of Debian's package $package $(dpkg-query -W -f='${Version}' "$package") that speak of linked files"
      elif [ ${#statement[@]} -gt 1 ]; then
        excerpts "$copyright" "${statement[@]:1}" >"$work/text"
        origin="parts of the copyright file of Debian's package $package $(dpkg-query -W -f='${Version}' "$package")"
      else
        cp "$copyright" "$work/text"
        origin="the copyright file of Debian's package $package $(dpkg-query -W -f='${Version}' "$package")"
      fi
      key+=" $(readlink -f "$copyright")"
      ;;
    *) fail "row ${names[$i]}: unknown statement ${statement[0]}" ;;
  esac
  for file in "${row_files[@]}"; do add_to_section "$key" "${names[$i]}" "$file" "$origin"; done
  # the members that the links took, for the section's heading
  for file in "${row_files[@]}"; do
    [[ $file == *.a ]] || continue
    taken=$(printf '%s' "${members[$file]:-}" | LC_ALL=C sort -u | paste -sd ' ')
    section_members[$key]+="${section_members[$key]:+; }$file: $taken"
  done
done

for file in "${!linked[@]}"; do
  [ -n "${covered[$file]:-}" ] || fail "$file (${linked[$file]}) is in the link but in no row of $table"
done

# The licence texts that the statements point to in /usr/share/common-licenses (by a
# name that is a link there, by the file it links to), and those that rows name.
declare -A texts=()
for key in "${order[@]}"; do
  while IFS= read -r reference; do
    name=$(basename "$(readlink -f "$licences/$reference")")
    [ -f "$licences/$name" ] || fail "the statements of ${section_components[$key]} point to $licences/$reference, which is not here"
    texts[$name]=1
    # the reference, quoted as the statement quotes it, becomes the text's name
    REFERENCE=$reference NAME=$name perl -pi -e 's#[\x60\x27"]?/usr/share/common-licenses/\Q$ENV{REFERENCE}\E(?![A-Za-z0-9+-]|\.[A-Za-z0-9])[\x60\x27"]?#"$ENV{NAME}" (in the licence texts at the end)#g' "${section_text[$key]}"
  done < <(grep -oE "$licences/[A-Za-z0-9.+-]*[A-Za-z0-9+]" "${section_text[$key]}" | sed "s#^$licences/##" |
    awk '{ print length($0), $0 }' | sort -rn | cut -d' ' -f2- | uniq)
done
for name in "${!named_texts[@]}"; do
  [ -f "$licences/$name" ] || fail "a row names the licence text $name, which $licences does not hold"
  texts[$name]=1
done

rule=$(printf '=%.0s' {1..78})
{
  echo "$title"
  echo
  echo "The files of this release carry code of the components below besides their own"
  echo "(LICENSE${own_files[*]:+: $(printf '%s\n' "${own_files[@]}" | LC_ALL=C sort -u | paste -sd ' ')})."
  echo "Each section names the components, the archives and objects of the link that hold"
  echo "their code and the members taken of each archive, and the copyright and licence"
  echo "statements that apply to them, verbatim from where it says (the parts that speak"
  echo "of files the link did not take left out; a reference to a licence text in a"
  echo "Debian system's folder of them replaced by the text's name). Every licence text"
  echo "so named follows in full at the end."
  for key in "${order[@]}"; do
    echo
    echo "$rule"
    echo "${section_components[$key]}"
    echo "  linked from: ${section_files[$key]}"
    if [ -n "${section_members[$key]:-}" ]; then
      echo "${section_members[$key]}" | tr ';' '\n' | sed 's/^ *//' | while IFS=: read -r archive taken; do
        echo "  members of $archive:"
        echo "$taken" | fold -s -w 72 | sed -e 's/^ */    /' -e 's/ *$//'
      done
    fi
    echo "  statements: ${section_origin[$key]}"
    echo "$rule"
    echo
    cat "${section_text[$key]}"
  done
  for name in $(printf '%s\n' "${!texts[@]}" | LC_ALL=C sort); do
    echo
    echo "$rule"
    echo "Licence text: $name"
    echo "  from: $licences/$name of the Debian system that made this release"
    echo "$rule"
    echo
    cat "$licences/$name"
  done
} >"$out.tmp"
mv "$out.tmp" "$out"
