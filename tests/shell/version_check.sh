#!/usr/bin/env bash
# Both programs print one version number, the project's; the viewer answers
# --help, --version and a mistyped option without a display (xcb with no
# DISPLAY would abort the moment a window system were asked for).
#   version_check.sh VEXIL VEXIL_EXPORT VERSION
set -u
headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"; }
viewer=$(headless "$1" --version 2>/dev/null)
exporter=$("$2" --version 2>/dev/null)
status=0
[ "$viewer" = "vexil $3" ] || { echo "vexil --version: '$viewer', not 'vexil $3'"; status=1; }
[ "$exporter" = "vexil-export $3" ] ||
  { echo "vexil-export --version: '$exporter', not 'vexil-export $3'"; status=1; }
help=$(headless "$1" --help 2>/dev/null)
for word in "--position" "--version" "Shockwave" "projectors" "ISO 9660"; do
  case "$help" in
    *"$word"*) ;;
    *) echo "vexil --help does not mention $word"; status=1 ;;
  esac
done
bad=$(headless "$1" --no-such-option 2>&1 >/dev/null)
code=$?
[ "$code" = 2 ] || { echo "vexil --no-such-option: exit $code, not 2"; status=1; }
case "$bad" in
  *"no-such-option"*) ;;
  *) echo "vexil --no-such-option does not name the option: '$bad'"; status=1 ;;
esac
exit $status
