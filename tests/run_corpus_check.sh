#!/usr/bin/env bash
# Runs the shared corpus check; skips (exit 77) where the shared folder is
# absent, as in a user's clone.
set -u
shared=$1
exporter=$2
if [ ! -x "$shared/tools/check_export.sh" ] && [ ! -f "$shared/tools/check_export.sh" ]; then
  echo "corpus check skipped: $shared/tools/check_export.sh not found (no shared corpus beside this checkout)"
  exit 77
fi
exec bash "$shared/tools/check_export.sh" "$shared/corpus" "$exporter"
