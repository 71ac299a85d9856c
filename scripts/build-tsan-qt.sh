#!/usr/bin/env bash
# Builds the installed Qt's base libraries with ThreadSanitizer, for the
# ThreadSanitizer pass alone, and prints the folder that holds them.
#
# Qt's mutexes, wait conditions, thread ends and event queues synchronise
# through atomics and futexes inside libQt5Core. Uninstrumented, the race
# detector sees neither the order they make nor its absence, and any
# hand-made guess at that order either hides races or reports clean code.
# Built from Debian's own source of the installed version, with Debian's
# own configure options, the libraries keep Debian's symbol versions, so
# Debian's other Qt modules (Svg, SerialPort, OpenGL, WebSockets, ...) load
# beside them unchanged.
#
# A few patches (scripts/qt-tsan-patches, each saying why) mend races of
# Qt's own that the detector would otherwise report in every suite that
# uses the network or ends threads; they change no symbol.
#
# The result is kept outside the tree by patch set, with the Qt version it
# was built from in its stamp, so a machine builds it once and every clone
# finds it: <cache>/<patches>/{lib,plugins,built.stamp}, whole once its stamp
# exists and names the installed version. The machine's cache is
# $VELMORA_QT_TSAN_CACHE (default /var/cache/velmora/qt-tsan), where root
# builds it; another user builds it there only where that user may write,
# and otherwise in the user's own cache ($XDG_CACHE_HOME or ~/.cache, under
# velmora/qt-tsan). Every user uses a whole one of either, and reading one
# writes nothing. The folder of one Qt version (<cache>/<version>-<patches>),
# as caches were made before, is used too while that version is installed.
# The source comes through package-source lists of this script's own, made
# from the machine's own Debian entries of either form (debian-source-list.sh):
# the machine's own apt sources and lists stay as they are.
#
# build-tsan-qt.sh [--print-dir | --packages | --check]
#   --print-dir  print where the libraries are (or would be) and stop
#   --packages   print the Debian packages the build needs and stop
#   --check      stop at once, in one sentence, on what a build would lack
#                (nothing when the libraries are built); made for the
#                foreground, before the build runs where nobody can answer
# Neither --print-dir nor --packages needs Qt or the packages installed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

PATCHES_DIR="$REPO_ROOT/scripts/qt-tsan-patches"
PATCHES_KEY="$(cat "$PATCHES_DIR"/*.patch | sha256sum | cut -c1-12)"

# What the configure tests look for, as Debian's build finds them: a
# missing one would quietly turn a feature off and change the libraries'
# symbols. The database drivers, printing, GTK theme and sound of Debian's
# list are left out: no library the pass loads is built from them.
QT_BUILD_PACKAGES=(
  dpkg-dev xz-utils patch clang
  libdbus-1-dev libdouble-conversion-dev libdrm-dev libgbm-dev
  libfontconfig1-dev libfreetype6-dev libgl-dev libgles-dev libegl-dev libglu1-mesa-dev
  libharfbuzz-dev libicu-dev libinput-dev libjpeg-dev libkrb5-dev libmd4c-dev
  libmtdev-dev libpcre2-dev libpng-dev libproxy-dev libsqlite3-dev libssl-dev
  libudev-dev libvulkan-dev libx11-dev libx11-xcb-dev libxcb-glx0-dev
  libxcb-icccm4-dev libxcb-image0-dev libxcb-keysyms1-dev libxcb-randr0-dev
  libxcb-render-util0-dev libxcb-render0-dev libxcb-shape0-dev libxcb-shm0-dev
  libxcb-sync-dev libxcb-util-dev libxcb-xfixes0-dev libxcb-xinerama0-dev
  libxcb-xinput-dev libxcb-xkb-dev libxcb1-dev libxext-dev libxi-dev
  libxkbcommon-dev libxkbcommon-x11-dev libxrender-dev libzstd-dev
  libatspi2.0-dev libglib2.0-dev zlib1g-dev
)
if [ "${1:-}" = --packages ]; then
  echo "${QT_BUILD_PACKAGES[*]}"
  exit 0
fi

# The installed Qt, empty while it is not installed (a package that was
# removed but left its configuration is not installed).
QT_STATE="" VERSION="" SOURCE_PACKAGE="" SOURCE_VERSION=""
read -r QT_STATE VERSION SOURCE_PACKAGE SOURCE_VERSION < <(
  dpkg-query -W -f='${db:Status-Abbrev} ${Version} ${source:Package} ${source:Version}\n' libqt5core5a 2>/dev/null ||
    true) || true
[ "${QT_STATE:-}" = ii ] || VERSION=""

MACHINE_CACHE="${VELMORA_QT_TSAN_CACHE:-/var/cache/velmora/qt-tsan}"
# True when this user can make or write the folder.
can_write() {
  local dir="$1"
  while [ ! -e "$dir" ]; do dir="$(dirname "$dir")"; done
  [ -d "$dir" ] && [ -w "$dir" ] && [ -x "$dir" ]
}
CACHES=("$MACHINE_CACHE")
if [ "$(id -u)" -ne 0 ]; then
  USER_CACHE="${XDG_CACHE_HOME:-${HOME:?}/.cache}/velmora/qt-tsan"
  can_write "$MACHINE_CACHE" && CACHES+=("$USER_CACHE") || CACHES=("$USER_CACHE" "$MACHINE_CACHE")
fi
OWN_CACHE="${CACHES[0]}"

# A folder is whole when its stamp names the installed version (any, while
# Qt is not installed: only --print-dir asks then).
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
    is_whole "$cache/$PATCHES_KEY" && { echo "$cache/$PATCHES_KEY"; return 0; }
    [ -n "$VERSION" ] && is_whole "$cache/$VERSION-$PATCHES_KEY" && { echo "$cache/$VERSION-$PATCHES_KEY"; return 0; }
  done
  return 1
}
OUT="$(whole_dir)" || OUT="$OWN_CACHE/$PATCHES_KEY"
if [ "${1:-}" = --print-dir ]; then
  echo "$OUT"
  exit 0
fi
if is_whole "$OUT" && [ -n "$VERSION" ]; then
  echo "== ThreadSanitizer Qt $VERSION is built: $OUT" >&2
  echo "$OUT"
  exit 0
fi

SELF="build-tsan-qt.sh"
[ -n "$VERSION" ] || {
  echo "$SELF: Qt's core library (libqt5core5a) is not installed, so there is no version to build: run scripts/install-deps.sh first." >&2
  exit 1
}
can_write "$OWN_CACHE" || {
  echo "$SELF: this user cannot make or write the instrumented Qt's cache $OWN_CACHE: set VELMORA_QT_TSAN_CACHE to a folder this user may write." >&2
  exit 1
}

APT_OPTIONS=()
# Makes this script's own package-source lists under $1 from the machine's
# Debian entries, fetches their source indexes and checks that they still
# carry the installed Qt's source.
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
    echo "$SELF: the Debian mirror no longer carries the installed Qt's source ($SOURCE_PACKAGE $SOURCE_VERSION; it has ${offered:-none}): upgrade Qt to a version it has (apt-get update, then apt-get upgrade, as root), or set VELMORA_SKIP_TSAN=1 to run without the ThreadSanitizer pass." >&2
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

QT_TARGETS=(
  sub-corelib sub-gui sub-widgets sub-network sub-concurrent sub-testlib
  sub-opengl sub-xml sub-dbus sub-plugins
)

mkdir -p "$OWN_CACHE"
# Two runs at once (two clones, or the loaded check's runs) build it once.
exec 9>>"$OWN_CACHE/.lock"
flock 9
if OUT="$(whole_dir)"; then
  echo "== ThreadSanitizer Qt $VERSION is built: $OUT" >&2
  echo "$OUT"
  exit 0
fi
OUT="$OWN_CACHE/$PATCHES_KEY"

start=$(date +%s)
"$REPO_ROOT/scripts/install-deps.sh" "${QT_BUILD_PACKAGES[@]}" >&2

# Built beside the cache's folder and put in its place whole: a build that
# stops on the way leaves nothing that could pass for the libraries.
WORK="$OUT.work"
NEXT="$OUT.next"
trap 'rm -rf "$WORK" "$NEXT"' EXIT
rm -rf "$WORK" "$NEXT"
mkdir -p "$WORK/source"
fetch_source_index "$WORK/apt"
(cd "$WORK/source" && apt-get -q "${APT_OPTIONS[@]}" source "$SOURCE_PACKAGE=$SOURCE_VERSION" >&2)
SRC="$(find "$WORK/source" -mindepth 1 -maxdepth 1 -type d -name "$SOURCE_PACKAGE-*" | head -n 1)"
[ -n "$SRC" ] || { echo "$SELF: apt-get source left no $SOURCE_PACKAGE folder" >&2; exit 1; }
for patch_file in "$PATCHES_DIR"/*.patch; do
  patch -s -p1 -d "$SRC" <"$patch_file" >&2
done

# Debian's configure line, as its own rules expand it.
mapfile -t DEBIAN_OPTIONS < <(
  cd "$SRC" && make -s -n -f debian/rules override_dh_auto_configure 2>/dev/null |
    tr -s ' \t\\\n' '\n' | tr -d '"' | sed -n '/^\.\/configure$/,/^QMAKE_/p' | sed '1d;/^QMAKE_/d'
)
[ "${#DEBIAN_OPTIONS[@]}" -gt 20 ] || { echo "== could not read Debian's configure options" >&2; exit 1; }
OPTIONS=()
skip_next=0
for option in "${DEBIAN_OPTIONS[@]}"; do
  if [ "$skip_next" = 1 ]; then skip_next=0; continue; fi
  case "$option" in
    # Clang's platform instead, for the sanitizer.
    -platform) skip_next=1 ;;
    # Debian's compiler flags (debug information, fortify) are GCC's
    # package flags; the stacks need lines, which are added below.
    QMAKE_*) ;;
    # Database drivers: no suite loads one, and their client libraries
    # are not installed.
    -plugin-sql-*) ;;
    -verbose | -compile-examples) ;;
    *) OPTIONS+=("$option") ;;
  esac
done
OPTIONS+=(-sanitize thread -platform linux-clang -release -nomake examples -nomake tests
  "QMAKE_CFLAGS+=-gline-tables-only" "QMAKE_CXXFLAGS+=-gline-tables-only")
echo "== configure ${OPTIONS[*]}" >&2

BUILD="$WORK/build"
mkdir -p "$BUILD"
(cd "$BUILD" && MAKEFLAGS="-j$JOBS" "$SRC/configure" "${OPTIONS[@]}" >"$WORK/configure.log" 2>&1) || {
  tail -n 40 "$WORK/configure.log" >&2
  exit 1
}
# The module makefiles are made on the way down; the targets are theirs.
{ make -C "$BUILD" sub-src-qmake_all && make -C "$BUILD/src" -j "$JOBS" "${QT_TARGETS[@]}"; } >"$WORK/build.log" 2>&1 || {
  tail -n 60 "$WORK/build.log" >&2
  exit 1
}

# Debian's other Qt modules and plugins load beside these libraries: every
# symbol they take from Debian's copy of one (with its version, Qt_5 or
# Qt_5_PRIVATE_API) must be there in ours, or a suite would fail to load.
DEBIAN_LIBS=/usr/lib/x86_64-linux-gnu
exported() { nm -D --defined-only --with-symbol-versions "$@" | awk '{ sub("@@", "@", $NF); print $NF }' | sort -u; }
ours=() debians=()
for library in "$BUILD"/lib/libQt5*.so.5; do
  name=$(basename "$library")
  [ -e "$DEBIAN_LIBS/$name" ] || continue
  ours+=("$library")
  debians+=("$DEBIAN_LIBS/$name")
done
exported "${ours[@]}" >"$WORK/ours.symbols"
exported "${debians[@]}" >"$WORK/debians.symbols"
for user in "$DEBIAN_LIBS"/libQt5*.so.5 "$DEBIAN_LIBS"/qt5/plugins/*/*.so; do
  nm -D --undefined-only --with-symbol-versions "$user" 2>/dev/null | awk '{ print $NF }' |
    grep -E '@Qt_5(_PRIVATE_API)?$' | sort -u | comm -12 - "$WORK/debians.symbols" | comm -23 - "$WORK/ours.symbols" |
    sed "s|^|$(basename "$user") needs |" || true
done >"$WORK/missing.symbols"
if [ -s "$WORK/missing.symbols" ]; then
  echo "== the instrumented Qt lacks symbols that Debian's modules use:" >&2
  head -n 20 "$WORK/missing.symbols" >&2
  exit 1
fi

mkdir -p "$NEXT/lib"
cp -a "$BUILD"/lib/libQt5*.so* "$NEXT/lib/"
cp -a "$BUILD/plugins" "$NEXT/plugins"
cp "$WORK/configure.log" "$NEXT/configure.log"
echo "$VERSION built in $(( $(date +%s) - start )) s" >"$NEXT/built.stamp"
rm -rf "$OUT"
mv "$NEXT" "$OUT"
echo "== ThreadSanitizer Qt $VERSION built in $(( $(date +%s) - start )) s: $OUT" >&2
echo "$OUT"
