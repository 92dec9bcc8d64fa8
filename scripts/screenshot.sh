#!/usr/bin/env bash
# Makes docs/screenshot.png: the viewer on the demo movie, with its cast sheet,
# on a private Xvfb screen, grabbed with ImageMagick's import.
#   bash scripts/screenshot.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
out=docs/screenshot.png
for tool in Xvfb import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (make setup)"; exit 1; }
done
[ -x "$build/src/shell/vexil" ] || { echo "screenshot: build first (make build)"; exit 1; }

work=$(mktemp -d)
viewer=""
cleanup() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null
  kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 960x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config"

"$build/src/shell/vexil" --zoom 3 --position 5 "$build/demo/demo.vwm" &
viewer=$!
sleep 3  # the window, and the cast sheet's thumbnails, drawn
mkdir -p "$(dirname "$out")"
# The window sits at the top left of a black screen: trimmed to it.
import -window root -trim +repage "$out"
echo "screenshot: wrote $out"
