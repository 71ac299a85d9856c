# The machinery the builds of outside libraries with ThreadSanitizer share
# (build-tsan-qt.sh, build-tsan-ffmpeg.sh): where a build is kept and found,
# the questions answered without the packages installed, the foreground
# check, and the fetch of Debian's source of the installed version.
# Sourced, not run. The sourcing script sets first:
#   SELF             its own name, for its sentences
#   LABEL            the library's name in its lines (Qt, FFmpeg)
#   VERSION_PACKAGE  the binary package whose installed version is built
#   BUILD_PACKAGES   (array) the Debian packages the build needs
#   KEY              what the build's own inputs (patches, options) hash to
#   CACHE_SETTING    the variable that names the machine's cache
#   CACHE_DEFAULT    the machine's cache where that variable is not set
#   CACHE_NAME       the user's own cache's folder under velmora/
# and hands over its arguments. When it returns, the build is to be made:
# VERSION, SOURCE_PACKAGE, SOURCE_VERSION, OUT (where the whole build goes),
# WORK and NEXT (beside it, removed on exit), SRC (the unpacked source) and
# start are set, the cache's lock is held and the packages are installed.
# The build puts what it keeps in $NEXT and ends with publish_build.
#
# A build is kept by KEY, with the version it was built from in its stamp:
# <cache>/<KEY>/built.stamp, whole once its stamp exists and names the
# installed version. The machine's cache is where root builds; another user
# builds there only where that user may write, and otherwise in the user's
# own cache ($XDG_CACHE_HOME or ~/.cache, under velmora/CACHE_NAME). Every
# user uses a whole one of either, and reading one writes nothing. The
# folder of one version (<cache>/<version>-<KEY>, ':' as '_'), as caches
# were made before, is used too while that version is installed. The
# source comes through package-source lists of its own, made from the
# machine's Debian entries of either form (debian-source-list.sh): the
# machine's own apt sources and lists stay as they are.
#
# Arguments: [--print-dir | --packages | --check]
#   --print-dir  print where the libraries are (or would be) and stop
#   --packages   print the Debian packages the build needs and stop
#   --check      stop at once, in one sentence, on what a build would lack
#                (nothing when the libraries are built); made for the
#                foreground, before the build runs where nobody can answer
# Neither --print-dir nor --packages needs the library or the packages
# installed.

if [ "${1:-}" = --packages ]; then
  echo "${BUILD_PACKAGES[*]}"
  exit 0
fi

# The installed version, empty while it is not installed (a package that
# was removed but left its configuration is not installed).
package_state="" VERSION="" SOURCE_PACKAGE="" SOURCE_VERSION=""
read -r package_state VERSION SOURCE_PACKAGE SOURCE_VERSION < <(
  dpkg-query -W -f='${db:Status-Abbrev} ${Version} ${source:Package} ${source:Version}\n' "$VERSION_PACKAGE" \
    2>/dev/null || true) || true
[ "${package_state:-}" = ii ] || VERSION=""

MACHINE_CACHE="${!CACHE_SETTING:-$CACHE_DEFAULT}"
# True when this user can make or write the folder.
can_write() {
  local dir="$1"
  while [ ! -e "$dir" ]; do dir="$(dirname "$dir")"; done
  [ -d "$dir" ] && [ -w "$dir" ] && [ -x "$dir" ]
}
CACHES=("$MACHINE_CACHE")
if [ "$(id -u)" -ne 0 ]; then
  USER_CACHE="${XDG_CACHE_HOME:-${HOME:?}/.cache}/velmora/$CACHE_NAME"
  if can_write "$MACHINE_CACHE"; then CACHES+=("$USER_CACHE"); else CACHES=("$USER_CACHE" "$MACHINE_CACHE"); fi
fi
OWN_CACHE="${CACHES[0]}"

# A folder is whole when its stamp names the installed version (any, while
# the library is not installed: only --print-dir asks then).
is_whole() {
  local built=""
  [ -f "$1/built.stamp" ] || return 1
  read -r built _ <"$1/built.stamp" || true
  [ -z "$VERSION" ] || [ "$built" = "$VERSION" ]
}
# The whole folder the pass is to use, or the one this user would build.
whole_dir() {
  local cache
  for cache in "${CACHES[@]}"; do
    is_whole "$cache/$KEY" && { echo "$cache/$KEY"; return 0; }
    [ -n "$VERSION" ] && is_whole "$cache/${VERSION//:/_}-$KEY" && { echo "$cache/${VERSION//:/_}-$KEY"; return 0; }
  done
  return 1
}
OUT="$(whole_dir)" || OUT="$OWN_CACHE/$KEY"
if [ "${1:-}" = --print-dir ]; then
  echo "$OUT"
  exit 0
fi
if is_whole "$OUT" && [ -n "$VERSION" ]; then
  echo "== ThreadSanitizer $LABEL $VERSION is built: $OUT" >&2
  echo "$OUT"
  exit 0
fi

[ -n "$VERSION" ] || {
  echo "$SELF: $LABEL's package $VERSION_PACKAGE is not installed, so there is no version to build: run scripts/install-deps.sh first." >&2
  exit 1
}
can_write "$OWN_CACHE" || {
  echo "$SELF: this user cannot make or write the instrumented $LABEL's cache $OWN_CACHE: set $CACHE_SETTING to a folder this user may write." >&2
  exit 1
}

APT_OPTIONS=()
# Makes the package-source lists under $1 from the machine's Debian
# entries, fetches their source indexes and checks that they still carry
# the installed version's source.
fetch_source_index() {
  local apt="$1" offered
  "$REPO_ROOT/scripts/debian-source-list.sh" "$apt" || return 1
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  touch "$apt/sources.list"
  APT_OPTIONS=(
    -o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache"
  )
  apt-get -q "${APT_OPTIONS[@]}" update >&2 || {
    echo "$SELF: apt-get update of the Debian source lists made from apt's own failed (see above): check that the machine reaches its Debian mirror." >&2
    return 1
  }
  offered="$(apt-cache "${APT_OPTIONS[@]}" showsrc "$SOURCE_PACKAGE" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -u | tr '\n' ' ')"
  grep -qxF -- "$SOURCE_VERSION" < <(tr ' ' '\n' <<<"$offered") || {
    echo "$SELF: the Debian mirror no longer carries the installed $LABEL's source ($SOURCE_PACKAGE $SOURCE_VERSION; it has ${offered:-none}): upgrade $LABEL to a version it has (apt-get update, then apt-get upgrade, as root), or set VELMORA_SKIP_TSAN=1 to run without the ThreadSanitizer pass." >&2
    return 1
  }
}

if [ "${1:-}" = --check ]; then
  check_dir="$(mktemp -d)"
  trap 'rm -rf "$check_dir"' EXIT
  fetch_source_index "$check_dir/apt" >/dev/null 2>"$check_dir/log" || {
    grep -E "^(E|Err):|^$SELF:|^debian-source-list.sh:" "$check_dir/log" >&2 || cat "$check_dir/log" >&2
    exit 1
  }
  exit 0
fi

mkdir -p "$OWN_CACHE"
# Two runs at once (two clones, or the loaded check's runs) build it once.
exec 9>>"$OWN_CACHE/.lock"
flock 9
if OUT="$(whole_dir)"; then
  echo "== ThreadSanitizer $LABEL $VERSION is built: $OUT" >&2
  echo "$OUT"
  exit 0
fi
OUT="$OWN_CACHE/$KEY"

start=$(date +%s)
"$REPO_ROOT/scripts/install-deps.sh" "${BUILD_PACKAGES[@]}" >&2

# Built beside the cache's folder and put in its place whole: a build that
# stops on the way leaves nothing that could pass for the libraries.
WORK="$OUT.work"
NEXT="$OUT.next"
trap 'rm -rf "$WORK" "$NEXT"' EXIT
rm -rf "$WORK" "$NEXT"
mkdir -p "$WORK/source" "$NEXT"
fetch_source_index "$WORK/apt"
(cd "$WORK/source" && apt-get -q "${APT_OPTIONS[@]}" source "$SOURCE_PACKAGE=$SOURCE_VERSION" >&2)
SRC="$(find "$WORK/source" -mindepth 1 -maxdepth 1 -type d -name "$SOURCE_PACKAGE-*" | head -n 1)"
[ -n "$SRC" ] || { echo "$SELF: apt-get source left no $SOURCE_PACKAGE folder" >&2; exit 1; }

# Stamps what the build put in $NEXT and puts it in the cache's place.
publish_build() {
  echo "$VERSION built in $(( $(date +%s) - start )) s" >"$NEXT/built.stamp"
  rm -rf "$OUT"
  mv "$NEXT" "$OUT"
  echo "== ThreadSanitizer $LABEL $VERSION built in $(( $(date +%s) - start )) s: $OUT" >&2
  echo "$OUT"
}
