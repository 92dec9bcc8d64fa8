#!/usr/bin/env bash
# The Debian packages as a person gets them: built (make deb), checked by
# lintian, installed with apt, used as a desktop and a server use them
# (tests/installed_check.py), and removed again, whatever happened.
# usage: package-check.sh [SHARED_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
shared=$(realpath -m "${1:-../shared}")
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

failed=0
fail() {
  echo "package check: $*" >&2
  failed=$((failed + 1))
}

for tool in dpkg-buildpackage lintian appstreamcli desktop-file-validate xdg-mime mimetype gio \
  update-mime-database parallel /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "package check: $tool is missing (make setup installs it)" >&2; exit 1; }
done
if [ ! -d "$shared/realdata-d6" ]; then
  echo "package check: the shared real files are not at $shared" >&2
  exit 1
fi

# A package build is a full build: bounded, so that a hang cannot eat CI.
timeout 1800 bash scripts/build-deb.sh "${JOBS:-$(nproc)}"
version=$(dpkg-parsechangelog -SVersion)
lintian --fail-on error "build-deb/vexil_${version}_$(dpkg --print-architecture).changes" ||
  fail "lintian found errors"

remove() { $sudo apt-get remove -y -qq vexil vexil-export >/dev/null || true; }
trap remove EXIT
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./build-deb/vexil_${version}_"*.deb \
  "./build-deb/vexil-export_${version}_"*.deb

[ "$(vexil-export --version)" = "vexil-export $version" ] || fail "vexil-export --version: $(vexil-export --version 2>&1)"
[ "$(vexil-thumbnail --version)" = "vexil-thumbnail $version" ] || fail "vexil-thumbnail --version"
# Without a display, as on a server or in a script.
if ! shown=$(env -u DISPLAY -u WAYLAND_DISPLAY vexil --version 2>/dev/null); then
  echo "package check: vexil --version needs a display; checked with the offscreen platform" >&2
  shown=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen vexil --version) || true
fi
[ "$shown" = "vexil $version" ] || fail "vexil --version: $shown"

appstreamcli validate --no-net /usr/share/metainfo/org.example.vexil.metainfo.xml ||
  fail "appstreamcli validate"
desktop-file-validate /usr/share/applications/vexil.desktop || fail "desktop-file-validate"
/usr/bin/python3 tests/installed_check.py "$shared" debian/build/loaded-libraries.txt ||
  fail "installed check"

remove
trap - EXIT
if dpkg-query -W -f='${Status}' vexil-export 2>/dev/null | grep -q "install ok installed"; then
  fail "vexil-export is still installed"
fi
if [ "$failed" -ne 0 ]; then
  echo "package check: $failed failed" >&2
  exit 1
fi
echo "package check: packages built, installed, used and removed"
