#!/usr/bin/env bash
# Builds the installed FFmpeg's libraries with ThreadSanitizer, for the
# ThreadSanitizer pass alone, and prints the folder that holds them.
#
# FFmpeg decodes on threads of its own and hands frames, packets and their
# buffers between threads through its atomics and reference counts.
# Uninstrumented, the race detector sees none of that order, only the C
# library calls FFmpeg makes (its copies, allocations and locks), so its
# hand-offs look like races of FFmpeg with itself; and a suppression broad
# enough to quiet them (the library's whole module) also drops FFmpeg's
# copies of the studio's own buffers, a race with which then goes unseen.
# Built with the detector, FFmpeg's order is seen as it is and no
# suppression names it.
#
# Built from Debian's own source of the installed version, with Debian's
# own configure options, the libraries keep Debian's sonames, symbol
# versions and codecs (the same outside encoders and decoders), so the
# pass's programs load them in place of Debian's. Only the libraries the
# studio links are built: the options for libraries that only FFmpeg's
# filters, devices and programs use are left out. Debian's hand-written
# SIMD routines stay, as the studio runs them (the scalers' pictures are
# not bit-exact with the C routines'); what those routines read and write
# is not instrumented, the C code around them is.
#
# The result is kept outside the tree by version and build options, so a
# machine builds it once and every clone finds it:
#   $VELMORA_FFMPEG_TSAN_CACHE/<version>-<options>/lib   (default cache:
#   /var/cache/velmora/ffmpeg-tsan, or the user's own cache folder where
#   that cannot be written), complete once its stamp file exists.
# The source comes through a package-source list of this script's own:
# the machine's own apt sources and lists stay as they are.
#
# build-tsan-ffmpeg.sh [--print-dir | --packages]
#   --print-dir  print where the libraries are (or would be) and stop
#   --packages   print the Debian packages the build needs and stop
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

# The libraries the studio links (and libswresample, which libavcodec
# links), each with its Debian package.
LIBRARIES=(libavutil.so.57 libswresample.so.4 libavcodec.so.59 libavformat.so.59 libswscale.so.6)
VERSION_PACKAGE=libavcodec59

# What the configure tests look for, as Debian's build finds them: a
# missing one would fail the configure step or quietly turn a codec off
# (the check of the libraries' needs below catches that).
FFMPEG_BUILD_PACKAGES=(
  dpkg-dev xz-utils clang nasm pkg-config
  libaom-dev libbluray-dev libbz2-dev libchromaprint-dev libcodec2-dev libdav1d-dev libdrm-dev
  libffmpeg-nvenc-dev libgme-dev libgnutls28-dev libgsm1-dev libjxl-dev liblzma-dev libmfx-dev
  libmp3lame-dev libomxil-bellagio-dev libopenjp2-7-dev libopenmpt-dev libopus-dev librabbitmq-dev
  librav1e-dev librist-dev librsvg2-dev libsctp-dev libshine-dev libsnappy-dev libsoxr-dev libspeex-dev
  libsrt-gnutls-dev libssh-gcrypt-dev libsvtav1enc-dev libtheora-dev libtwolame-dev libva-dev
  libvdpau-dev libvorbis-dev libvpx-dev libvulkan-dev libwebp-dev libx11-dev libx264-dev libx265-dev
  libxml2-dev libxvidcore-dev libzmq3-dev libzvbi-dev ocl-icd-opencl-dev zlib1g-dev
)

# Debian's options for outside libraries that only libavfilter,
# libavdevice or the programs use.
NOT_IN_THE_LIBRARIES_BUILT=(
  --enable-frei0r --enable-ladspa --enable-libass --enable-libbs2b --enable-libcaca --enable-libcdio
  --enable-libdc1394 --enable-libflite --enable-libfontconfig --enable-libfreetype --enable-libfribidi
  --enable-libglslang --enable-libiec61883 --enable-libjack --enable-libmysofa --enable-libplacebo
  --enable-libpulse --enable-librubberband --enable-libvidstab --enable-libzimg --enable-lv2
  --enable-openal --enable-opengl --enable-pocketsphinx --enable-sdl2
)
# Clang and the detector in place of Debian's GCC hardening; the stacks
# need lines.
OWN_OPTIONS=(
  --cc=clang --cxx=clang++
  "--extra-cflags=-fsanitize=thread -gline-tables-only"
  "--extra-cxxflags=-fsanitize=thread -gline-tables-only"
  "--extra-ldflags=-fsanitize=thread"
  --disable-static --disable-programs --disable-doc --disable-avdevice --disable-avfilter --disable-postproc
)

# The installed version, or on a machine that has not installed it yet,
# the one its installation will bring.
installed_or_candidate_version() {
  local version
  version="$(dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true)"
  if [ -z "$version" ] || ! dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; then
    version="$(apt-cache policy "$1" 2>/dev/null | awk '$1 == "Candidate:" { print $2 }')"
  fi
  [ -n "$version" ] && [ "$version" != "(none)" ] || { echo "== no version of $1 is known to apt" >&2; return 1; }
  echo "$version"
}

[ "${1:-}" = --packages ] && { echo "${FFMPEG_BUILD_PACKAGES[*]}"; exit 0; }

# Where a folder could be made and written: its nearest existing folder
# is writable.
writable_place() {
  local dir="$1"
  while [ ! -e "$dir" ]; do dir="$(dirname "$dir")"; done
  [ -d "$dir" ] && [ -w "$dir" ]
}

VERSION="$(installed_or_candidate_version "$VERSION_PACKAGE")"
OPTIONS_KEY="$(printf '%s\n' "${LIBRARIES[@]}" "${NOT_IN_THE_LIBRARIES_BUILT[@]}" "${OWN_OPTIONS[@]}" |
  sha256sum | cut -c1-12)"
# Debian's version holds an epoch ("7:"), which a folder name should not.
CACHE_ROOT="${VELMORA_FFMPEG_TSAN_CACHE:-/var/cache/velmora/ffmpeg-tsan}"
if [ -z "${VELMORA_FFMPEG_TSAN_CACHE:-}" ] && ! writable_place "$CACHE_ROOT"; then
  CACHE_ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/velmora/ffmpeg-tsan"
fi
OUT="$CACHE_ROOT/${VERSION//:/_}-$OPTIONS_KEY"
STAMP="$OUT/built.stamp"

[ "${1:-}" = --print-dir ] && { echo "$OUT"; exit 0; }

mkdir -p "$CACHE_ROOT"
# Two runs at once (two clones, or the loaded check's runs) build it once.
exec 9>"$CACHE_ROOT/.lock"
flock 9
if [ -e "$STAMP" ]; then
  echo "== ThreadSanitizer FFmpeg $VERSION is built: $OUT" >&2
  echo "$OUT"
  exit 0
fi

start=$(date +%s)
"$REPO_ROOT/scripts/install-deps.sh" "${FFMPEG_BUILD_PACKAGES[@]}" >&2
# The version the installation brought (the candidate may have moved).
[ "$(installed_or_candidate_version "$VERSION_PACKAGE")" = "$VERSION" ] ||
  { echo "== $VERSION_PACKAGE is not at $VERSION after the installation" >&2; exit 1; }

rm -rf "$OUT"
WORK="$OUT/work"
APT="$WORK/apt"
mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial" "$WORK/source"
# The machine's own sources, as source-package sources: a deb822 file, a
# one-line list, or both.
if [ -e /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$APT/sources.list"
else
  : >"$APT/sources.list"
fi
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -e "$sources" ] || continue
  sed 's/^Types:.*$/Types: deb-src/' "$sources" >"$APT/sources.list.d/$(basename "$sources" .sources)-src.sources"
done
for list in /etc/apt/sources.list.d/*.list; do
  [ -e "$list" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >"$APT/sources.list.d/$(basename "$list")"
done
APT_OPTIONS=(
  -o "Dir::Etc::SourceList=$APT/sources.list"
  -o "Dir::Etc::SourceParts=$APT/sources.list.d"
  -o "Dir::State::Lists=$APT/lists"
  -o "Dir::Cache=$APT/cache"
)
apt-get -q "${APT_OPTIONS[@]}" update >&2
(cd "$WORK/source" && apt-get -q "${APT_OPTIONS[@]}" source "ffmpeg=$VERSION" >&2)
SRC="$(find "$WORK/source" -mindepth 1 -maxdepth 1 -type d -name 'ffmpeg-*' | head -n 1)"
[ -n "$SRC" ] || { echo "== no ffmpeg source folder after apt-get source" >&2; exit 1; }

# Debian's configure line of its standard flavour (the one its libraries
# come from), as its own rules expand it.
mapfile -t DEBIAN_OPTIONS < <(
  cd "$SRC" && make -s -n -f debian/rules configure_standard 2>/dev/null |
    sed -n 's/.*\.\.\/\.\.\/configure \(.*\) || .*/\1/p' | tr -s ' ' '\n' | tr -d '"'
)
[ "${#DEBIAN_OPTIONS[@]}" -gt 40 ] || { echo "== could not read Debian's configure options" >&2; exit 1; }
OPTIONS=()
for option in "${DEBIAN_OPTIONS[@]}"; do
  case "$option" in
    # GCC's hardening flags and Debian's compilers: clang's and the
    # detector's instead.
    --toolchain=* | --cc=* | --cxx=*) ;;
    *)
      printf '%s\n' "${NOT_IN_THE_LIBRARIES_BUILT[@]}" | grep -qxF -- "$option" || OPTIONS+=("$option")
      ;;
  esac
done
OPTIONS+=("${OWN_OPTIONS[@]}")
echo "== configure ${OPTIONS[*]}" >&2

BUILD="$WORK/build"
mkdir -p "$BUILD"
(cd "$BUILD" && "$SRC/configure" "${OPTIONS[@]}" >"$WORK/configure.log" 2>&1) || {
  tail -n 40 "$WORK/configure.log" >&2
  tail -n 40 "$BUILD/ffbuild/config.log" >&2 2>/dev/null || true
  exit 1
}
make -C "$BUILD" -j "$JOBS" >"$WORK/build.log" 2>&1 || {
  tail -n 60 "$WORK/build.log" >&2
  exit 1
}

# Each library must stand in for Debian's: the same soname, every symbol
# Debian's exports (with its version), and every library Debian's needs,
# so that no outside codec went missing on the way.
DEBIAN_LIBS=/usr/lib/x86_64-linux-gnu
exported() { nm -D --defined-only --with-symbol-versions "$1" | awk '{ sub("@@", "@", $NF); print $NF }' | sort -u; }
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u; }
soname() { readelf -d "$1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p'; }
mkdir -p "$OUT/lib"
mismatches=0
for name in "${LIBRARIES[@]}"; do
  ours="$BUILD/${name%%.so.*}/$name"
  debians="$DEBIAN_LIBS/$name"
  if [ ! -e "$ours" ] || [ "$(soname "$ours")" != "$name" ]; then
    echo "== $name was not built with its soname" >&2
    mismatches=1
    continue
  fi
  missing="$(comm -13 <(exported "$ours") <(exported "$debians"))"
  [ -z "$missing" ] || { echo "== $name lacks what Debian's exports: $(echo $missing | head -c 600)" >&2; mismatches=1; }
  unlinked="$(comm -13 <(needed "$ours") <(needed "$debians"))"
  [ -z "$unlinked" ] || { echo "== $name does not link what Debian's does: $(echo $unlinked)" >&2; mismatches=1; }
  cp "$ours" "$OUT/lib/$name"
done
[ "$mismatches" = 0 ] || exit 1

cp "$WORK/configure.log" "$OUT/configure.log"
rm -rf "$WORK"
echo "$VERSION built in $(( $(date +%s) - start )) s" >"$STAMP.part" && mv "$STAMP.part" "$STAMP"
echo "== ThreadSanitizer FFmpeg $VERSION built in $(( $(date +%s) - start )) s: $OUT" >&2
echo "$OUT"
