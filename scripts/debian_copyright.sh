#!/usr/bin/env bash
# The Debian package's copyright file, in Debian's machine-readable format, made from
# LICENSE and the release's third-party notices (scripts/notices.sh):
#   scripts/debian_copyright.sh LICENSE NOTICES TABLE > copyright
# The project's own code is "Files: *". Each component that the module and qvnconv carry
# gets the files of its own source under embedded/SOURCE-PACKAGE/: a machine-readable
# statement's Files paragraphs, their patterns under that folder, as they stand; any
# other statement one paragraph, its copyright lines taken from the statement and its
# licence named by its row of the table ("licence EXPRESSION"), with the statement in
# full as that licence's text. The licence texts that Debian keeps in
# /usr/share/common-licenses are named there, as Debian policy allows; every other one
# is given in full. Two components' licences of one name and different texts get the
# source package's name after theirs. A component that is part of a source package
# whose machine-readable statement comes before (nlohmann/json, inside PROJ) has its
# paragraphs there.
set -euo pipefail
license=$1 notices=$2 table=$3
fail() { echo "debian_copyright: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
common=/usr/share/common-licenses

# A text as the field of a paragraph: each line indented, an empty one as " .".
field() { sed -e 's/[[:space:]]*$//' -e 's/^$/./' -e 's/^/ /'; }

# The notices' sections, one file each (heading in .head, statement in .text), and the
# licence texts at their end, which here become references to the common licences.
awk -v dir="$work" -v rule="$(printf '=%.0s' {1..78})" '
  $0 == rule { rules++; if (rules % 2 == 1) { n++; part = "head" } else part = "text"; next }
  n { print > (dir "/section-" sprintf("%03d", n) "." part) }
' "$notices"
sed_common='s#"\([A-Za-z0-9.+-]*\)" (in the licence texts at the end)#'"$common"'/\1#g'

{
  echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  echo "Upstream-Name: qvncart"
  echo "Comment: The module and qvnconv carry the components of the paragraphs under"
  echo " embedded/ linked inside them; THIRD_PARTY_NOTICES.txt.gz beside this file"
  echo " names the members of each that the links took, with their statements."
  echo
  echo "Files: *"
  echo "Copyright: $(sed -n 's/^Copyright (c) //p' "$license" | sed -n 1p)"
  echo "License: Expat"
  sed '1,/^Copyright /d' "$license" | sed -e '/./,$!d' | field
} >"$work/copyright"

declare -A licence_text=()  # name -> file of its text
used_name=""
licence_paragraph() {  # licence_paragraph NAME TEXT_FILE PACKAGE: the name used, in used_name
  local name=$1 text=$2 package=$3
  sed -e '/[^[:space:]]/,$!d' "$text" | tac | sed -e '/[^[:space:]]/,$!d' | tac >"$text.trimmed"
  mv "$text.trimmed" "$text"
  if [ -n "${licence_text[$name]:-}" ] && ! cmp -s "${licence_text[$name]}" "$text"; then name="$name-$package"; fi
  if [ -z "${licence_text[$name]:-}" ]; then
    licence_text[$name]="$work/licence-${#licence_text[@]}"
    cp "$text" "${licence_text[$name]}"
    printf '%s\n' "$name" >>"$work/licence-order"
  fi
  used_name=$name
}
declare -A machine_readable=()  # source packages whose statement is machine-readable

for head in "$work"/section-*.head; do
  text=${head%.head}.text
  components=$(sed -n 1p "$head")
  [[ $components == "Licence text: "* ]] && continue
  origin=$(sed -n 's/^  statements: //p' "$head")
  package=$(grep -oE "Debian's (source )?package [^ ;]+" <<<"$origin" | head -n 1 | awk '{ print $NF }')
  [ -n "$package" ] || fail "no package named for $components"
  source=$package
  [[ $origin == *"source package"* ]] || source=$(dpkg-query -W -f='${source:Package}' "$package")
  sed -i "$sed_common" "$text"
  folder="embedded/$source"
  linked=$(sed -n 's/^  linked from: //p' "$head")
  if grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format' "$text"; then
    # Its paragraphs: Files ones under the folder, License ones as licence texts.
    awk -v dir="$work" 'BEGIN { RS = ""; FS = "\n" }
      $1 ~ /^Files:/ { print > (dir "/files-" NR) ; close(dir "/files-" NR); next }
      $1 ~ /^License:/ { print > (dir "/standalone-" NR); close(dir "/standalone-" NR) }' "$text"
    declare -A renamed=()
    for standalone in $(find "$work" -maxdepth 1 -name 'standalone-*' | sort -V); do
      name=$(sed -n '1s/^License: *//p' "$standalone")
      sed 1d "$standalone" | sed 's/^ //; s/^\.$//' >"$work/body"
      licence_paragraph "$name" "$work/body" "$source"
      renamed[$name]=$used_name
      rm "$standalone"
    done
    for files in $(find "$work" -maxdepth 1 -name 'files-*' | sort -V); do
      awk -v folder="$folder" -v pairs="$(for n in "${!renamed[@]}"; do printf '%s\t%s\n' "$n" "${renamed[$n]}"; done)" '
        BEGIN { n = split(pairs, lines, "\n"); for (i = 1; i <= n; i++) { split(lines[i], p, "\t"); if (p[1] != "") to[p[1]] = p[2] } }
        NR == 1 || (in_files && /^ +[^ ]/ && $0 !~ /:/) {
          in_files = 1; line = $0; sub(/^Files: */, "", line)
          out = ""; k = split(line, patterns, " ")
          for (i = 1; i <= k; i++) out = out (out == "" ? "" : " ") folder "/" patterns[i]
          print (NR == 1 ? "Files: " : "       ") out; next }
        { in_files = 0 }
        /^License: / { name = $0; sub(/^License: */, "", name); if (name in to) { print "License: " to[name]; next } }
        { print }' "$files"
      echo
      rm "$files"
    done >>"$work/embedded"
    unset renamed
    machine_readable[$source]=1
  else
    row_licence=$(awk -F'|' -v c="$components" '!/^#/ && NF == 3 {
        name = $1; gsub(/^ +| +$/, "", name)
        if (index(c, name) == 1 && match($3, / licence .*$/)) { l = substr($3, RSTART + 9); gsub(/^ +| +$/, "", l); print l; exit } }' "$table")
    # (a part of a source package whose machine-readable statement came before is in
    # that statement's paragraphs already)
    [ -z "$row_licence" ] && [ -n "${machine_readable[$source]:-}" ] && continue
    [ -n "$row_licence" ] || fail "the row of $components names no licence for the package's copyright file"
    cp "$text" "$work/body"
    licence_paragraph "$row_licence" "$work/body" "$source"
    name=$used_name
    # (a notice that goes on to the next line, after a comma or a year, is joined)
    copyrights=$(awk '{ sub(/^[[:space:]]+/, ""); sub(/[[:space:]]+$/, "") }
      joining { line = line " " $0; joining = ($0 ~ /(,|[0-9])$/); if (!joining) print line; next }
      /Copyright|\(C\)|©/ { line = $0; joining = ($0 ~ /(,|[0-9])$/); if (!joining) print line }' "$text" | awk '!seen[$0]++')
    {
      echo "Files: $folder/*"
      echo "Copyright: $(sed -n 1p <<<"$copyrights")"
      sed 1d <<<"$copyrights" | sed 's/^/ /'
      echo "License: $name"
      echo "Comment: $components, linked from $linked"
      echo
    } >>"$work/embedded"
  fi
done

{
  cat "$work/copyright"
  echo
  cat "$work/embedded"
  while IFS= read -r name; do
    echo "License: $name"
    base=${name%+}
    if [ -f "$common/$base" ] && cmp -s "$common/$base" "${licence_text[$name]}"; then
      echo " On Debian systems, the full text of this licence is in $common/$base."
    else
      field <"${licence_text[$name]}"
    fi
    echo
  done <"$work/licence-order"
} | sed -e '${/^$/d}'
