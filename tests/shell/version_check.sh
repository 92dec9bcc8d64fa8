#!/usr/bin/env bash
# Both programs print one version number, the project's.
#   version_check.sh VEXIL VEXIL_EXPORT VERSION
set -u
viewer=$(QT_QPA_PLATFORM=offscreen "$1" --version 2>/dev/null)
exporter=$("$2" --version 2>/dev/null)
status=0
[ "$viewer" = "vexil $3" ] || { echo "vexil --version: '$viewer', not 'vexil $3'"; status=1; }
[ "$exporter" = "vexil-export $3" ] ||
  { echo "vexil-export --version: '$exporter', not 'vexil-export $3'"; status=1; }
help=$(QT_QPA_PLATFORM=offscreen "$1" --help 2>/dev/null)
for word in "--position" "--version" "Shockwave" "projectors" "ISO 9660"; do
  case "$help" in
    *"$word"*) ;;
    *) echo "vexil --help does not mention $word"; status=1 ;;
  esac
done
exit $status
