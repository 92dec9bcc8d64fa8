#!/usr/bin/env bash
# Runs the X11 screen test under a private Xvfb server; exits 77 (skipped)
# when Xvfb is not installed.
#   x11_screen_test.sh TEST_BINARY
set -u
binary=$1
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "x11_screen_test: Xvfb is not installed (scripts/install-deps.sh adds it)"
  # CI has every tool it needs: a missing one is a failure there.
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
# The server picks a free display and writes its number to the fd.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "x11_screen_test: Xvfb did not start"
  cat "$work/xvfb.log"
  exit 1
fi
DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb "$binary"
