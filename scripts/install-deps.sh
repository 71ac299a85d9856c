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
  xvfb xauth libgl1-mesa-dri mesa-utils fonts-liberation xdotool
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
  libxml2-utils
  libboost-graph-dev libmaxflow-dev
  meshlab libsuitesparse-dev
  oathtool iso-codes
  breeze-icon-theme
  qttranslations5-l10n openbox
  mold
  clang libclang-rt-14-dev libomp-14-dev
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

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
