#!/usr/bin/env bash
# vexil-export's own contract: the --list table, the messages on standard
# error and the exit status of both commands, on a small movie made here.
# usage: cli_check.sh EXPORTER
set -u
exporter=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A resource fork with two 1-bit BITD resources (IDs 2 and 1) and cast data
# holding one bitmap record: position 1 has no record.
/usr/bin/python3 - "$work/movie.vwm" <<'PY'
import struct, sys
bitmap = bytes([0xF0, 0x00, 0x0F, 0x00])          # 8 x 2 pixels, RowBytes 2
record = struct.pack(">HHhhhh", 0x0100, 2, 0, 0, 2, 8) + bytes(12)
cast = bytes([len(record)]) + record
resources = [(b"BITD", 2, bitmap), (b"BITD", 1, bitmap), (b"VWCR", 1024, cast)]
data, offsets = b"", []
for _, _, body in resources:
    offsets.append(len(data))
    data += struct.pack(">I", len(body)) + body
types = [b"BITD", b"VWCR"]
type_list = struct.pack(">H", len(types) - 1)
refs, ref_at = b"", 2 + 8 * len(types)
for t in types:
    mine = [i for i, r in enumerate(resources) if r[0] == t]
    type_list += t + struct.pack(">HH", len(mine) - 1, ref_at + len(refs))
    for i in mine:
        refs += struct.pack(">hHI", resources[i][1], 0xFFFF, offsets[i]) + bytes(4)
map_ = bytes(24) + struct.pack(">HH", 28, 28 + len(type_list) + len(refs)) + type_list + refs
header = struct.pack(">IIII", 256, 256 + len(data), len(data), len(map_)).ljust(256, b"\0")
open(sys.argv[1], "wb").write(header + data + map_)
PY
printf 'not a movie' > "$work/junk.vwm"
printf 'not a movie' > "$work/junk.mmm"

pass=0
fail=0
check() {  # name, expected, actual
  if [ "$2" == "$3" ]; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
  fi
}

out=$("$exporter" --list "$work/movie.vwm" 2>"$work/err"); rc=$?
check "list status" 0 "$rc"
check "list rows" "$(printf '%s\n' \
  ' pos     id     offset  width height rowbytes depth  clut' \
  '   0      1        264      8      2        2     1     0' \
  '   1      2        256      -      -        -     -     -')" "$out"
check "list warning" "LoadResFile: VWCRとBITDの数が一致しません" "$(cat "$work/err")"

"$exporter" --list "$work/junk.vwm" >/dev/null 2>"$work/err"; rc=$?
check "list of a non-movie: status" 2 "$rc"
check "list of a non-movie: message" "VexilView: Cannot load Mac Director Resource" "$(cat "$work/err")"

"$exporter" -o "$work/out" "$work/junk.mmm" 2>"$work/err"; rc=$?
check "export of a non-movie: status" 2 "$rc"
check "export of a non-movie: message" "VexilView: Cannot load MMM Director File!" "$(cat "$work/err")"

"$exporter" -o "$work/out" "$work/movie.vwm" 2>"$work/err"; rc=$?
check "export with a failing position: status" 1 "$rc"
check "export with a failing position: files" "movie-0000.bmp" "$(ls "$work/out")"
check "export with a failing position: messages" "$(printf '%s\n' \
  'LoadResFile: VWCRとBITDの数が一致しません' 'VexilView: Cannot Display bitmap')" \
  "$(cat "$work/err")"

"$exporter" >/dev/null 2>&1; rc=$?
check "usage status" 64 "$rc"

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
