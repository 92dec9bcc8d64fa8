#!/usr/bin/env bash
# Runs the shared corpus check; skips (exit 77) where the shared folder is
# absent, as in a user's clone. The corpus compares the viewer's own
# messages ("caption: text"), which the exporter prints under -v.
set -u
shared=$1
exporter=$2
if [ ! -x "$shared/tools/check_export.sh" ] && [ ! -f "$shared/tools/check_export.sh" ]; then
  echo "corpus check skipped: $shared/tools/check_export.sh not found (no shared corpus beside this checkout)"
  exit 77
fi
case $exporter in */*) exporter=$(cd "$(dirname "$exporter")" && pwd)/$(basename "$exporter") ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\nexec "%s" -v "$@"\n' "$exporter" > "$work/vexil-export"
chmod +x "$work/vexil-export"
bash "$shared/tools/check_export.sh" "$shared/corpus" "$work/vexil-export"
