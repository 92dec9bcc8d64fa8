#!/usr/bin/env bash
# Builds the Debian packages (vexil, vexil-export and their debug symbols)
# with JOBS parallel jobs, and moves them from the parent folder, where
# dpkg-buildpackage leaves them, into build-deb/.
# usage: build-deb.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
version=$(dpkg-parsechangelog -SVersion)
DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -b -us -uc
rm -rf build-deb
mkdir -p build-deb
mv ../vexil*_"$version"_* build-deb/
ls build-deb
