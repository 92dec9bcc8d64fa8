#!/usr/bin/env bash
# Installs everything Vexil needs to build, test, fuzz and benchmark on Debian 12.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-dev clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libtiff-dev
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-qpa-plugins libgl-dev
  # The viewer draws shape members from their SVG.
  qt6-svg-dev
  fonts-noto-cjk
  python3 python3-pil
  # Optional at run time (StuffIt archives are unpacked with it); installed so
  # that the tests cover it.
  unar
  # Test fixtures: HFS volumes and hybrid CDs are made at test time.
  hfsutils genisoimage
  libarchive-dev
  # The disc benchmark compares listing and export with bsdtar.
  libarchive-tools
  # The viewer's test under a real X server and the README's screenshot.
  xvfb imagemagick
  # PNG output, the exporter's options and JSON report, its schema check.
  libpng-dev libcli11-dev nlohmann-json3-dev python3-jsonschema
  # Compressed (Afterburner) movies and casts, and JPEG media members.
  zlib1g-dev libturbojpeg0-dev
  # Sounds: MPEG audio (Shockwave Audio, MP3 media), IMA4 and WAV.
  libmpg123-dev libsndfile1-dev
  # The viewer plays sound members.
  qt6-multimedia-dev
  # The Debian packages (make deb) and their check: lintian, the desktop's
  # file types, entries and metadata as a desktop reads them.
  debhelper dpkg-dev lintian appstream desktop-file-utils shared-mime-info xdg-utils
  libfile-mimeinfo-perl libglib2.0-bin
  # The README's way of spreading an export over many workers.
  parallel
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
