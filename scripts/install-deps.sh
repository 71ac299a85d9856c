#!/usr/bin/env bash
# Installs every Debian package the studio needs to build, run and test.
# Only missing packages are installed, so a second run costs a second.
# Arguments name extra packages a command needs beyond that list:
# install-deps.sh [package...]
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
  libqt5svg5-dev libqt5serialport5-dev libqt5opengl5-dev qtwebengine5-dev
  libqt5websockets5-dev
  libopencv-dev libopencv-contrib-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
  libeigen3-dev libcrypto++-dev nlohmann-json3-dev libtinyxml2-dev
  libzip-dev zipcmp zipmerge ziptool libquazip5-dev zlib1g-dev liblzo2-dev
  libjpeg62-turbo-dev libpng-dev libexif-dev
  assimp-utils
  imagemagick
  libstb-dev
  ocl-icd-opencl-dev opencl-clhpp-headers opencl-headers pocl-opencl-icd clinfo
  libglm-dev libmediainfo-dev libglib2.0-dev
  xvfb xauth libgl1-mesa-dri mesa-utils fonts-liberation fonts-dejavu-core xdotool
  libgtest-dev libgmock-dev libbenchmark-dev
  libtinyobjloader-dev locales
  libassimp-dev
  socat iproute2 unzip zip pngcheck python3 python3-oauthlib python3-cbor2 python3-aiosmtpd
  curl tinyproxy microsocks libssl-dev openssl
  p7zip-full
  libopen3d-dev libembree-dev
  libmeshoptimizer-dev libcgal-demo
  libimage-exiftool-perl ffmpeg mediainfo
  admesh
  libpcl-dev libnanoflann-dev libcgal-dev
  jq
  libfftw3-dev view3dscene
  libjpeg-turbo-progs
  libxml2-utils xxd file
  libboost-graph-dev libmaxflow-dev
  meshlab libsuitesparse-dev
  oathtool iso-codes
  breeze-icon-theme
  qttranslations5-l10n openbox
  mold
  clang libclang-rt-14-dev libomp-14-dev
  # The sanitizers name a report's functions through llvm-symbolizer on the
  # PATH, which clang does not bring: without it every frame is <null>, so
  # no suppression (they match function names) matches, and the race
  # detector's controls cannot find our functions in their reports. glibc's
  # own frames are named only from its debug symbols: the time-zone lock's
  # suppression names one of them.
  llvm libc6-dbg
)
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# Root installs them itself; another user through sudo, which must be able
# to ask for its password where it needs one: a run in a session of its own
# (the test command's background builds, CI) has no terminal to ask on.
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: installing the ${#missing[@]} missing packages needs root, and this user is not root and has no sudo: run this command as root, or install sudo and give this user sudo rights (missing: ${missing[*]})." >&2
    exit 1
  fi
  if ! sudo -n true 2>/dev/null && ! (: </dev/tty) 2>/dev/null; then
    echo "install-deps.sh: sudo needs a password to install the ${#missing[@]} missing packages and no terminal is there to ask for it: run this command from a terminal, allow this user sudo without a password, or install them as root first (apt-get install ${missing[*]})." >&2
    exit 1
  fi
  # sudo starts apt-get with an environment of its own: the frontend is
  # named on its command line, or a package's questions wait for an answer.
  SUDO=(sudo DEBIAN_FRONTEND=noninteractive)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
