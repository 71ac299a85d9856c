#!/usr/bin/env bash
# Writes source-package lists of the machine's own Debian archive entries
# for a release into a folder, for an apt of its own that fetches sources
# while the machine's lists stay as they are. Both forms of apt's lists are
# read, each turned into source entries of its own form:
#   one-line  (sources.list and sources.list.d/*.list)  -> OUT/sources.list
#   deb822    (sources.list.d/*.sources)                -> OUT/sources.list.d/debian-src.sources
# Where the lists are comes from apt itself (APT_CONFIG and Dir::Etc are
# heeded). Only entries whose suite is the release or one of its own
# (bookworm, bookworm-updates, bookworm-security, ...) are kept: another
# vendor's repository seldom carries sources, and apt's update fails on one
# that does not.
#
# debian-source-list.sh OUT [release]   (release: this machine's, from /etc/os-release)
set -euo pipefail

out="${1:?usage: debian-source-list.sh OUT [release]}"
release="${2:-}"
if [ -z "$release" ]; then
  release="$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")"
fi
[ -n "$release" ] || { echo "debian-source-list.sh: /etc/os-release names no release: name it as the second argument." >&2; exit 2; }

eval "$(apt-config shell SOURCE_LIST Dir::Etc::sourcelist/f SOURCE_PARTS Dir::Etc::sourceparts/d)"
SOURCE_LIST="${SOURCE_LIST:-/etc/apt/sources.list}"
SOURCE_PARTS="${SOURCE_PARTS:-/etc/apt/sources.list.d/}"

one_line_files=()
[ -f "$SOURCE_LIST" ] && one_line_files+=("$SOURCE_LIST")
deb822_files=()
shopt -s nullglob
for file in "${SOURCE_PARTS%/}"/*.list; do one_line_files+=("$file"); done
for file in "${SOURCE_PARTS%/}"/*.sources; do deb822_files+=("$file"); done
shopt -u nullglob

mkdir -p "$out/sources.list.d"
# "deb [options] URI suite component..." -> the same entry as deb-src.
awk -v release="$release" '
  function ours(suite) { return suite == release || index(suite, release "-") == 1 || index(suite, release "/") == 1 }
  { sub(/#.*/, "") }
  $1 != "deb" { next }
  {
    line = $0
    sub(/^[ \t]*deb[ \t]+/, "", line)
    options = ""
    if (substr(line, 1, 1) == "[") {
      end = index(line, "]")
      if (end == 0) next
      options = substr(line, 1, end) " "
      line = substr(line, end + 1)
    }
    n = split(line, word, /[ \t]+/)
    first = (word[1] == "") ? 2 : 1
    if (n < first + 1 || !ours(word[first + 1])) next
    printf "deb-src %s%s", options, word[first]
    for (i = first + 1; i <= n; i++) if (word[i] != "") printf " %s", word[i]
    printf "\n"
  }' /dev/null "${one_line_files[@]}" >"$out/sources.list"

# A stanza is kept when it is enabled, holds "deb" among its types and names
# one of the release suites; it is written as deb-src with those suites
# only. Other fields (Signed-By with its continuation lines, ...) are kept.
awk -v release="$release" '
  function ours(suite) { return suite == release || index(suite, release "-") == 1 || index(suite, release "/") == 1 }
  function flush(   i, n, s, kept, types, enabled, lower) {
    if (count > 0) {
      types = ""; enabled = "yes"; kept = ""
      for (i = 1; i <= count; i++) {
        lower = tolower(name[i])
        if (lower == "types") types = " " value[i] " "
        if (lower == "enabled") enabled = tolower(value[i])
        if (lower == "suites") {
          n = split(value[i], s, /[ \t]+/)
          for (j = 1; j <= n; j++) if (s[j] != "" && ours(s[j])) kept = kept " " s[j]
        }
      }
      if (types ~ /[ \t]deb[ \t]/ && enabled != "no" && kept != "") {
        for (i = 1; i <= count; i++) {
          lower = tolower(name[i])
          if (lower == "types") print "Types: deb-src"
          else if (lower == "suites") print "Suites:" kept
          else printf "%s:%s%s\n", name[i], (value[i] == "" ? "" : " " value[i]), rest[i]
        }
        print ""
      }
    }
    count = 0
  }
  FNR == 1 { flush() }
  /^#/ { next }
  /^[ \t]*$/ { flush(); next }
  /^[ \t]/ { if (count > 0) rest[count] = rest[count] "\n" $0; next }
  {
    colon = index($0, ":")
    if (colon == 0) next
    count++
    name[count] = substr($0, 1, colon - 1)
    value[count] = substr($0, colon + 1)
    gsub(/^[ \t]+|[ \t]+$/, "", value[count])
    rest[count] = ""
  }
  END { flush() }' /dev/null "${deb822_files[@]}" >"$out/sources.list.d/debian-src.sources"

if [ ! -s "$out/sources.list" ] && [ ! -s "$out/sources.list.d/debian-src.sources" ]; then
  rm -f "$out/sources.list" "$out/sources.list.d/debian-src.sources"
  rmdir "$out/sources.list.d" 2>/dev/null || true
  echo "debian-source-list.sh: apt's lists ($SOURCE_LIST, ${SOURCE_PARTS%/}/*.list and *.sources) name no Debian archive for $release: add one, for example the line \"deb http://deb.debian.org/debian $release main\" to $SOURCE_LIST." >&2
  exit 1
fi
