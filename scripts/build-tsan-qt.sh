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
# The result is kept outside the tree by patch set, so a machine builds
# it once and every clone finds it: <cache>/<patches>/{lib,plugins}, in the
# machine's cache $VELMORA_QT_TSAN_CACHE (default /var/cache/velmora/qt-tsan)
# or the user's own ~/.cache/velmora/qt-tsan (tsan-library-cache.sh says
# where and when).
#
# build-tsan-qt.sh [--print-dir | --packages | --check]   (see tsan-library-cache.sh)
# Neither --print-dir nor --packages needs Qt or the packages installed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

PATCHES_DIR="$REPO_ROOT/scripts/qt-tsan-patches"

# What the configure tests look for, as Debian's build finds them: a
# missing one would quietly turn a feature off and change the libraries'
# symbols. The database drivers, printing, GTK theme and sound of Debian's
# list are left out: no library the pass loads is built from them.
BUILD_PACKAGES=(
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
SELF=build-tsan-qt.sh
LABEL=Qt
VERSION_PACKAGE=libqt5core5a
KEY="$(cat "$PATCHES_DIR"/*.patch | sha256sum | cut -c1-12)"
CACHE_SETTING=VELMORA_QT_TSAN_CACHE
CACHE_DEFAULT=/var/cache/velmora/qt-tsan
CACHE_NAME=qt-tsan
source "$REPO_ROOT/scripts/tsan-library-cache.sh"

QT_TARGETS=(
  sub-corelib sub-gui sub-widgets sub-network sub-concurrent sub-testlib
  sub-opengl sub-xml sub-dbus sub-plugins
)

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
publish_build
