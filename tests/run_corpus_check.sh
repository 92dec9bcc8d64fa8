#!/usr/bin/env bash
# Runs the shared corpus check; skips (exit 77) where the shared folder is
# absent, as in a user's clone. The corpus compares the viewer's own
# messages ("caption: text"), which the exporter prints under -v; the exit
# status of each case is then compared with what its expected facts call for.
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
pictures=$?

# The exit status each case's expected facts call for: 2 when the viewer
# cannot load the movie, 1 when a position does not build or the cast lists
# bitmaps the file lacks, else 0.
statuses=0
for dir in "$shared"/corpus/*/; do
  dir=${dir%/}
  [ -f "$dir/expected/case.json" ] || continue
  read -r movie expected < <(/usr/bin/python3 - "$dir/expected/case.json" <<'PY'
import json, sys
case = json.load(open(sys.argv[1], encoding="utf-8"))
texts = [m["text"] for m in case["messages"]]
if any(t.startswith("Cannot load") for t in texts):
    status = 2
elif any(not p["builds"] for p in case["positions"]) or case["cast_bitmap_count"] > case["bitmap_count"]:
    status = 1
else:
    status = 0
print(case["movie"], status)
PY
)
  out=$work/status-$(basename "$dir")
  "$exporter" -q -o "$out" "$dir/$movie" >/dev/null 2>&1 </dev/null
  rc=$?
  if [ "$rc" != "$expected" ]; then
    echo "FAIL $(basename "$dir"): exit status $rc, expected $expected"
    statuses=1
  fi
done
[ "$statuses" -eq 0 ] && echo "exit statuses: every case as expected"
[ "$pictures" -eq 0 ] && [ "$statuses" -eq 0 ]
