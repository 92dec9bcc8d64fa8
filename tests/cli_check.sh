#!/usr/bin/env bash
# vexil-export's own contract: the --list table, the messages on standard
# error, the exit status of each situation, the names of the files written,
# on a small movie made here and on the fixture movies.
# usage: cli_check.sh EXPORTER WRITE_FIXTURE_MOVIES
set -u
exporter=$1
case $exporter in */*) exporter=$(cd "$(dirname "$exporter")" && pwd)/$(basename "$exporter") ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$2" "$work/fixtures"
# Prints each BMP below a folder whose size is not the one its header states.
cat >"$work/not_whole.sh" <<'SH'
#!/usr/bin/python3
import pathlib, struct, sys
for f in sorted(pathlib.Path(sys.argv[1]).rglob("*.bmp")):
    head = f.read_bytes()[:6]
    if len(head) < 6 or struct.unpack("<I", head[2:6])[0] != f.stat().st_size:
        print(f)
SH
chmod +x "$work/not_whole.sh"

# A resource fork with two 1-bit BITD resources (IDs 2 and 1) and cast data
# holding one bitmap record: position 1 has no record.
/usr/bin/python3 - "$work/movie.vwm" "$work/nobitmaps.vwm" "$work/cast2held1.vwm" "$work/cast2held0.vwm" "$work/sounds.vwm" <<'PY'
import struct, sys
bitmap = bytes([0xF0, 0x00, 0x0F, 0x00])          # 8 x 2 pixels, RowBytes 2
record = struct.pack(">HHhhhh", 0x0100, 2, 0, 0, 2, 8) + bytes(12)
cast = bytes([len(record)]) + record

def fork(path, resources):
    data, offsets = b"", []
    for _, _, body in resources:
        offsets.append(len(data))
        data += struct.pack(">I", len(body)) + body
    types = sorted({r[0] for r in resources}, key=[r[0] for r in resources].index)
    type_list = struct.pack(">H", len(types) - 1)
    refs, ref_at = b"", 2 + 8 * len(types)
    for t in types:
        mine = [i for i, r in enumerate(resources) if r[0] == t]
        type_list += t + struct.pack(">HH", len(mine) - 1, ref_at + len(refs))
        for i in mine:
            refs += struct.pack(">hHI", resources[i][1], 0xFFFF, offsets[i]) + bytes(4)
    map_ = bytes(24) + struct.pack(">HH", 28, 28 + len(type_list) + len(refs)) + type_list + refs
    header = struct.pack(">IIII", 256, 256 + len(data), len(data), len(map_)).ljust(256, b"\0")
    open(path, "wb").write(header + data + map_)

fork(sys.argv[1], [(b"BITD", 2, bitmap), (b"BITD", 1, bitmap), (b"VWCR", 1024, cast)])
# A sound movie whose cast holds no bitmaps.
fork(sys.argv[2], [(b"VWCR", 1024, bytes([2, 0, 0])), (b"VWSC", 1024, bytes(8))])
# Casts of two bitmap records whose file holds one bitmap, and none.
fork(sys.argv[3], [(b"BITD", 1, bitmap), (b"VWCR", 1024, cast + cast)])
fork(sys.argv[4], [(b"VWCR", 1024, cast + cast), (b"VWSC", 1024, bytes(8))])

# Two sound members: cast 1 an 8-bit 'snd ' (format 2, standard header,
# 22254.545 Hz, 5 frames), cast 3 a MACE 3:1 one.
def snd(header):
    return struct.pack(">HHHHHI", 2, 0, 1, 0x8051, 0, 14) + header
plain = snd(struct.pack(">IIIII", 0, 5, 0x56EE8BA4, 0, 0) + bytes([0, 0x3C]) + bytes([128, 130, 126, 140, 120]))
mace = snd(struct.pack(">IIIII", 0, 1, 0x56EE8BA4, 0, 0) + bytes([0xFE, 0x3C]) + struct.pack(">I", 2)
           + bytes(14) + b"MAC3" + bytes(12) + struct.pack(">hHHH", 3, 0, 0, 8) + bytes(12))
fork(sys.argv[5], [(b"VWCR", 1024, bytes([1, 6, 0, 1, 6])), (b"snd ", 1025, plain), (b"snd ", 1027, mace)])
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


"$exporter" -o "$work/none" "$work/nobitmaps.vwm" 2>"$work/err"; rc=$?
check "movie without bitmaps: status" 0 "$rc"
check "movie without bitmaps: message" "vexil-export: $work/nobitmaps.vwm: the movie holds no bitmaps; nothing to write" \
  "$(head -n 1 "$work/err")"

# Bitmaps that the cast lists and the file does not hold are pictures
# missing (status 1), whether the file holds some of them or none.
for held in 1 0; do
  "$exporter" -o "$work/held$held" "$work/cast2held$held.vwm" 2>"$work/err"; rc=$?
  check "cast of 2 bitmaps, file of $held: status" 1 "$rc"
  check "cast of 2 bitmaps, file of $held: message" \
    "vexil-export: $work/cast2held$held.vwm: the cast lists 2 bitmaps, the file holds $held" \
    "$(head -n 1 "$work/err")"
  check "cast of 2 bitmaps, file of $held: never 'no bitmaps'" "" "$(grep 'no bitmaps' "$work/err")"
  "$exporter" --list "$work/cast2held$held.vwm" >/dev/null 2>"$work/err"
  check "cast of 2 bitmaps, file of $held: --list says the same" \
    "vexil-export: $work/cast2held$held.vwm: the cast lists 2 bitmaps, the file holds $held" "$(cat "$work/err")"
done

# The listing ends as an export of the movie would: a position that cannot
# be built and a count that disagrees are status 1.
out=$("$exporter" --list "$work/movie.vwm" 2>"$work/err"); rc=$?
check "list status" 1 "$rc"
check "list rows" "$(printf '%s\n' \
  ' pos     id     offset  width height rowbytes depth  clut   stored decoder            palette              problem' \
  '   0      1        264      8      2        2     1     0        4 raw 1-bit          mono (white, black)' \
  '   1      2        256      -      -        -     -     -        4 -                  -                    the cast holds no whole bitmap record for this position')" "$out"
check "list warning" "vexil-export: $work/movie.vwm: the cast lists 1 bitmap, the file holds 2" "$(cat "$work/err")"

"$exporter" --list -v "$work/movie.vwm" >/dev/null 2>"$work/err"
check "list -v adds the viewer's message" "LoadResFile: VWCRとBITDの数が一致しません" "$(head -n 1 "$work/err")"

"$exporter" --list "$work/junk.vwm" >/dev/null 2>"$work/err"; rc=$?
check "list of a non-movie: status" 2 "$rc"
check "list of a non-movie: message" \
  "vexil-export: $work/junk.vwm: not a Director movie that this program reads (none of: a Director 2 or 3 resource fork or RIFF \"RMMP\" movie, a Director 4 to 12 RIFX or Shockwave movie, a projector, a Macintosh wrapper, a disk image or an archive holding one)" \
  "$(cat "$work/err")"

"$exporter" -q -o "$work/out" "$work/junk.mmm" 2>"$work/err"; rc=$?
check "export of a non-movie: status" 2 "$rc"
check "export of a non-movie: no folder made" "no" "$([ -e "$work/out" ] && echo yes || echo no)"

"$exporter" -o "$work/out" "$work/movie.vwm" 2>"$work/err"; rc=$?
check "export with a failing position: status" 1 "$rc"
check "export with a failing position: files" "movie-0000.bmp" "$(ls "$work/out")"
check "export with a failing position: messages" "$(printf '%s\n' \
  "vexil-export: $work/movie.vwm: the cast lists 1 bitmap, the file holds 2" \
  "vexil-export: $work/movie.vwm: position 1 (ID 2): the cast holds no whole bitmap record for this position" \
  'vexil-export: 1 picture written from 1 movie, 1 failed')" "$(cat "$work/err")"
"$exporter" -q -v -o "$work/out" "$work/movie.vwm" 2>"$work/err"
check "export -v keeps the viewer's messages" "$(printf '%s\n' \
  'LoadResFile: VWCRとBITDの数が一致しません' 'VexilView: Cannot Display bitmap')" \
  "$(grep -v '^vexil-export' "$work/err")"

# Sounds: --kinds writes them beside (or instead of) the pictures, a MACE sound
# is named in its reason, and --list adds their table.
"$exporter" --kinds sounds -o "$work/snd" "$work/sounds.vwm" 2>"$work/err"; rc=$?
check "sounds: status" 1 "$rc"
check "sounds: files" "sounds-sound-0000.wav" "$(ls "$work/snd")"
check "sounds: messages" "$(printf '%s\n' \
  "vexil-export: $work/sounds.vwm: sound 1 (member 1:3): MACE-compressed sound: not supported" \
  'vexil-export: 1 sound file written from 1 movie, 1 failed')" "$(cat "$work/err")"
check "sounds: WAV header and samples" "RIFF WAVE 22254 5 80827e8c78" "$(/usr/bin/python3 -c '
import struct, sys
b = open(sys.argv[1], "rb").read()
print(b[:4].decode(), b[8:12].decode(), struct.unpack("<I", b[24:28])[0], struct.unpack("<I", b[40:44])[0], b[44:49].hex())
' "$work/snd/sounds-sound-0000.wav")"
out=$("$exporter" --list --kinds sounds "$work/sounds.vwm" 2>"$work/err"); rc=$?
check "sounds list: status, as the export's" 1 "$rc"
check "sounds list: rows" "$(printf '%s\n' \
  ' snd  lib member storage    encoding       rate    wav  ch bits    frames  seconds loop               cues name / problem' \
  '   0    1      1 snd        pcm8u     22254.545  22254   1    8         5    0.000 no                    0' \
  '   1    1      3 snd        MACE3     22254.545  22254   1    0         0    0.000 no                    0   [MACE-compressed sound: not supported]')" "$out"
"$exporter" -q --kinds sounds -o "$work/snd2" "$work/nobitmaps.vwm" 2>"$work/err"; rc=$?
check "sounds of a movie with none: status" 0 "$rc"
# The same sounds, the map's list of them pointing past its end: a damaged
# list of sounds is a fault of -o, --list and --json alike.
/usr/bin/python3 - "$work/sounds.vwm" "$work/soundlist.vwm" <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], "rb").read())
map_at = struct.unpack(">I", b[4:8])[0]
types = map_at + struct.unpack(">H", b[map_at + 24:map_at + 26])[0]
for i in range(struct.unpack(">H", b[types:types + 2])[0] + 1):
    at = types + 2 + 8 * i
    if b[at:at + 4] == b"snd ":
        b[at + 6:at + 8] = b"\xff\xf0"
open(sys.argv[2], "wb").write(b)
PY
"$exporter" -q --kinds sounds -o "$work/snd3" "$work/soundlist.vwm" 2>"$work/err"; rc=$?
check "damaged list of sounds: -o status" 1 "$rc"
"$exporter" --list --kinds sounds "$work/soundlist.vwm" >/dev/null 2>"$work/err"; rc=$?
check "damaged list of sounds: --list status" 1 "$rc"
check "damaged list of sounds: --list message" \
  "vexil-export: $work/soundlist.vwm: its sounds cannot all be read: the resource map's list of 'snd ' resources runs past its end" \
  "$(cat "$work/err")"
"$exporter" --json --kinds sounds "$work/soundlist.vwm" >"$work/json5" 2>/dev/null; rc=$?
check "damaged list of sounds: --json status" 1 "$rc"
check "damaged list of sounds: --json says why" "the resource map's list of 'snd ' resources runs past its end" \
  "$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["movies"][0]["soundsProblem"])' "$work/json5" 2>&1)"

# Exit status and messages of each situation.
fx=$work/fixtures
"$exporter" -o "$work/o1" "$work/none.vwm" 2>"$work/err"; rc=$?
check "missing input: status" 2 "$rc"
check "missing input: message" "vexil-export: $work/none.vwm: No such file or directory" "$(head -n 1 "$work/err")"
"$exporter" -o "$work/o1" "$fx" 2>"$work/err"; rc=$?
check "folder without -r: status" 2 "$rc"
check "folder without -r: message" "vexil-export: $fx: is a folder (give -r to search it for movies)" \
  "$(head -n 1 "$work/err")"
mkdir -p "$work/empty/sub"; printf 'text' > "$work/empty/sub/readme.txt"
"$exporter" -q -r -o "$work/o1" "$work/empty" 2>"$work/err"; rc=$?
check "folder without movies: status" 2 "$rc"
check "folder without movies: message" "vexil-export: $work/empty: holds no Director movie, nor do its subfolders" \
  "$(cat "$work/err")"
printf 'x' > "$work/afile"
"$exporter" -o "$work/afile" "$fx/depth8.vwm" 2>"$work/err"; rc=$?
check "output folder is a file: status" 3 "$rc"
check "output folder is a file: one report" 1 "$(grep -c "^vexil-export: $fx/depth8.vwm: " "$work/err")"
# A fault of one file only (a folder has the picture's name): reported, the
# movie goes on.
mkdir -p "$work/clash/depth8-0000.bmp"
"$exporter" -q -o "$work/clash" "$fx/depth8.vwm" 2>"$work/err"; rc=$?
check "one file refused: status" 3 "$rc"
check "one file refused: reason" "vexil-export: $work/clash/depth8-0000.bmp: Is a directory" "$(cat "$work/err")"
check "one file refused: the others written" "yes" "$([ -f "$work/clash/depth8-0001.bmp" ] && echo yes)"
( ulimit -f 1; "$exporter" -q -o "$work/small" "$fx/depth8.vwm" 2>"$work/err" ); rc=$?
check "file-size limit: status" 3 "$rc"
check "file-size limit: reason" "vexil-export: $work/small/depth8-0000.bmp: File too large" "$(head -n 1 "$work/err")"
check "file-size limit: nothing left behind" "" "$(ls "$work/small")"
"$exporter" -q -o "$work/o1" --palette "$work/none.MMM:12" "$fx/depth8.vwm" 2>"$work/err"; rc=$?
check "palette of a missing movie: status" 2 "$rc"
check "palette of a missing movie: message" "vexil-export: $work/none.MMM: No such file or directory" "$(cat "$work/err")"
"$exporter" -q -o "$work/o3" --palette "$fx/depth8.vwm:4242" "$fx/depth8.vwm" 2>"$work/err"; rc=$?
check "palette the other movie lacks: status" 2 "$rc"
check "palette the other movie lacks: message" "vexil-export: $fx/depth8.vwm: the movie has no palette 4242" "$(cat "$work/err")"
check "palette the other movie lacks: nothing written" "" "$(ls "$work/o3" 2>/dev/null)"
# Members never drawn are no fault: counted once in the summary.
"$exporter" -o "$work/o5" "$fx/EMPTY.DIR" 2>"$work/err"; rc=$?
check "empty members: status" 0 "$rc"
check "empty members: counted once" \
  'vexil-export: 1 picture written from 1 movie, 2 empty members' "$(cat "$work/err")"
for mode in --list --json; do
  "$exporter" "$mode" "$fx/EMPTY.DIR" >/dev/null 2>&1; rc=$?
  check "empty members: $mode status" 0 "$rc"
done
# A palette ID the movie lacks is said once for the movie, and --list puts
# it in the problem column of each picture it would colour.
"$exporter" -o "$work/o4" --palette 777 "$fx/depth8.vwm" 2>"$work/err"; rc=$?
check "palette the movie lacks: status" 1 "$rc"
check "palette the movie lacks: said once" "$(printf '%s\n' \
  "vexil-export: $fx/depth8.vwm: the movie has no palette 777" \
  'vexil-export: 0 pictures written from 1 movie, 4 failed')" "$(cat "$work/err")"
out=$("$exporter" --list --palette 777 "$fx/depth8.vwm" 2>"$work/err")
check "palette the movie lacks: --list problem column" 4 \
  "$(printf '%s\n' "$out" | grep -c ' the movie has no palette 777$')"
check "palette the movie lacks: --list says it once" 1 "$(grep -c 'no palette 777' "$work/err")"
# A cell of the table holds at most 126 characters: a chosen palette named
# by a long path is cut there, and the row goes on with the problem column.
long="$work/$(printf 'd%.0s' $(seq 60))/$(printf 'e%.0s' $(seq 60))"
mkdir -p "$long" && cp "$fx/depth8.vwm" "$long/"
palette="CLUT 1028 of $long/depth8.vwm (chosen)"
out=$("$exporter" --list --palette "$long/depth8.vwm:1028" "$fx/depth8.vwm" 2>/dev/null)
check "palette named by a long path: its cell is cut" \
  "   0   1024        256     21     11       22     8    -2      242 raw 8-bit          ${palette:0:126}" \
  "$(printf '%s\n' "$out" | sed -n 2p)"

# --list with --json is the JSON report; junk gives status 2 and still a
# document that parses.
"$exporter" --json "$fx/mono.vwm" >"$work/json1" 2>/dev/null
"$exporter" --list --json "$fx/mono.vwm" >"$work/json2" 2>/dev/null; rc=$?
check "--list --json: status" 0 "$rc"
check "--list --json: the JSON report" "same" "$(cmp -s "$work/json1" "$work/json2" && echo same)"
"$exporter" --json "$work/junk.vwm" >"$work/json3" 2>"$work/err"; rc=$?
check "--json of junk: status" 2 "$rc"
check "--json of junk: a document naming the input" "not loaded" "$(/usr/bin/python3 -c '
import json, sys
print(json.load(open(sys.argv[1]))["movies"][0]["status"])' "$work/json3" 2>&1)"
# A position that fails, as -o would count it: status 1, and --list alike
# for the pictures a cast lists and a file lacks.
"$exporter" --json "$work/movie.vwm" >"$work/json4" 2>/dev/null; rc=$?
check "--json of a failing position: status" 1 "$rc"
check "--json of a failing position: what it says" "builds fails" "$(/usr/bin/python3 -c '
import json, sys
print(*(p["status"] for p in json.load(open(sys.argv[1]))["movies"][0]["positions"]))' "$work/json4" 2>&1)"
"$exporter" --list "$work/cast2held0.vwm" >/dev/null 2>&1; rc=$?
check "--list of a cast whose file holds none of its bitmaps: status" 1 "$rc"

"$exporter" -q -o "$work/o2" "$fx/depth8.vwm" "$work/none.vwm" "$work/movie.vwm" 2>/dev/null; rc=$?
check "the worst situation decides the status" 2 "$rc"

# A full disk and a read-only one, in a private mount namespace where one
# can be made (skipped where the system allows none): the first report
# stops the movie, and nothing half written is left.
if unshare -rm true 2>/dev/null; then
  mkdir -p "$work/full" "$work/ro"
  unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs "$1" && "$2" -q -o "$1" "$3" 2>"$4"; echo $? >"$5";
    ls -a "$1" >"$6"; "$7" "$1" >"$8"' sh "$work/full" "$exporter" "$fx/LARGE.MMM" "$work/err" "$work/rc" \
    "$work/ls" "$work/not_whole.sh" "$work/partial"
  check "full disk: status" 3 "$(cat "$work/rc")"
  check "full disk: two lines, the file and the stop" 2 "$(wc -l <"$work/err")"
  check "full disk: the reason" "No space left on device" "$(head -n 1 "$work/err" | sed 's/.*: //')"
  check "full disk: some pictures written" "yes" "$(grep -q 'LARGE-0000.bmp' "$work/ls" && echo yes)"
  check "full disk: no temporary file" "" "$(grep -e '\.tmp' "$work/ls")"
  check "full disk: nothing half written" "" "$(cat "$work/partial")"
  unshare -rm sh -c 'mount -t tmpfs tmpfs "$1" && mount -o remount,ro "$1" && "$2" -q -o "$1" "$3" 2>"$4";
    echo $? >"$5"' sh "$work/ro" "$exporter" "$fx/depth8.vwm" "$work/err" "$work/rc"
  check "read-only disk: status" 3 "$(cat "$work/rc")"
  check "read-only disk: messages" "$(printf '%s\n' \
    "vexil-export: $work/ro/depth8-0000.bmp: Read-only file system" \
    "vexil-export: $fx/depth8.vwm: stopped: $work/ro takes no more files (Read-only file system)")" \
    "$(cat "$work/err")"
elif [ "${CI:-}" = true ]; then
  check "full and read-only disks: a private mount namespace (unshare) in CI" yes no
else
  echo "full and read-only disks skipped: no private mount namespace here"
fi

# SIGTERM and SIGHUP end the run between pictures with status 128 + the
# signal and its summary, every file left whole and no temporary file. The signal is sent
# once the first picture is there, into a run of one worker long enough
# (sixty movies of 218 pictures) not to have ended by then.
mkdir -p "$work/many"
for k in $(seq 1 60); do cp "$fx/LARGE.MMM" "$work/many/M$k.MMM"; done
for sig in TERM:143 HUP:129; do
  out="$work/killed-${sig%:*}"
  "$exporter" -r -j 1 -o "$out" "$work/many" 2>"$work/err" & pid=$!
  for _ in $(seq 1 500); do
    [ -n "$(find "$out" -name '*.bmp' 2>/dev/null | head -n 1)" ] && break
    sleep 0.01
  done
  kill -"${sig%:*}" "$pid" 2>/dev/null; wait "$pid"; rc=$?
  check "SIG${sig%:*}: status" "${sig#*:}" "$rc"
  # Only a run that took the signal itself ends with its summary.
  check "SIG${sig%:*}: the run says it was cancelled" "yes" \
    "$(tail -n 1 "$work/err" | grep -q ', cancelled$' && echo yes)"
  check "SIG${sig%:*}: stopped before the end" "yes" \
    "$([ "$(find "$out" -name '*.bmp' | wc -l)" -lt $((60 * 218)) ] && echo yes)"
  check "SIG${sig%:*}: no temporary files" "" "$(find "$out" -name '*.tmp*' 2>/dev/null)"
  check "SIG${sig%:*}: nothing half written" "" "$("$work/not_whole.sh" "$out")"
done

# The other members: texts (UTF-8 and RTF), scripts and shapes as files, a
# compiled-only script listed and not written, a damaged run table said
# (status 1) while the text still comes out, and --index listing them all.
"$exporter" -q -o "$work/cast" --kinds all "$fx/CAST7.DIR" 2>"$work/err"; rc=$?
check "members: status with a damaged run table" 1 "$rc"
check "members: the damage said" \
  "vexil-export: $fx/CAST7.DIR: member 1:7 (field), CAST7-text-0002.rtf: its style table claims 40 runs, more than its 22 bytes hold" \
  "$(cat "$work/err")"
for mode in --list --json; do
  "$exporter" "$mode" --kinds all "$fx/CAST7.DIR" >/dev/null 2>&1; rc=$?
  check "members: $mode status with a damaged run table" 1 "$rc"
done
check "members: files" "$(printf '%s\n' CAST7-0000.bmp CAST7-script-0000.ls CAST7-shape-0000.svg \
  CAST7-text-0000.rtf CAST7-text-0000.txt CAST7-text-0001.rtf CAST7-text-0001.txt CAST7-text-0002.txt)" \
  "$(cd "$work/cast" && ls | grep -v palette | LC_ALL=C sort)"
check "members: Mac Roman text as UTF-8" "Grüße" "$(cat "$work/cast/CAST7-text-0000.txt")"
check "members: Text Xtra pieces joined" "About this movie" "$(cat "$work/cast/CAST7-text-0001.txt")"
check "members: script source, LF line ends" "$(printf 'on exitFrame\n  go the frame\nend')" \
  "$(cat "$work/cast/CAST7-script-0000.ls")"
check "members: RTF font" yes "$(grep -q 'Helvetica;' "$work/cast/CAST7-text-0000.rtf" && echo yes)"
"$exporter" -q -o "$work/cast1252" --kinds text --encoding CP1252 "$fx/CAST7.DIR" 2>/dev/null
check "members: --encoding overrides the platform" "GrŸ§e" "$(cat "$work/cast1252/CAST7-text-0000.txt")"
"$exporter" -q -o "$work/sorted" --kinds text,scripts --names '{library}/{kind}/{name}' "$fx/CAST7.DIR" \
  2>/dev/null
check "members: sorted into folders" "$(printf '%s\n' Internal/field/Broken.txt Internal/field/Greeting.rtf \
  Internal/field/Greeting.txt Internal/script/Hold.ls Internal/text/About.rtf Internal/text/About.txt)" \
  "$(cd "$work/sorted" && find . -type f | sed "s|^\./||" | LC_ALL=C sort)"
"$exporter" --index "$work/cast.csv" --kinds all "$fx/CAST7.DIR"; rc=$?
check "members: --index alone: status" 0 "$rc"
check "members: --index header" \
  "movie,library,libraryName,member,kind,type,name,kept,encoding,problem,notes,files" \
  "$(head -n 1 "$work/cast.csv")"
check "members: --index rows" 6 "$(($(wc -l <"$work/cast.csv") - 1))"
check "members: --index compiled only" yes \
  "$(grep -q ',4,script,script,Protected,compiled only,,,script type movie,$' "$work/cast.csv" && echo yes)"
# Director 11 keeps its texts in UTF-8.
"$exporter" -q -o "$work/eleven" --kinds text "$fx/CAST11.DIR" 2>/dev/null; rc=$?
check "members: Director 11 texts: status" 0 "$rc"
check "members: Director 11 texts are UTF-8" "Grüße" "$(cat "$work/eleven/CAST11-text-0000.txt")"

# Usage: wrong usage is 64, help and version go to standard output.
for args in "" "--list" "$work/movie.vwm" "--frobnicate $work/movie.vwm" "--list -o $work/o $work/movie.vwm" \
    "-o $work/o --format gif $work/movie.vwm" "-o $work/o -j 0 $work/movie.vwm" \
    "-o $work/o --palette nowhere: $work/movie.vwm" "-o $work/o --transparent white $work/movie.vwm" \
    "-o $work/o --format png --transparent index:256 $work/movie.vwm" \
    "-o $work/o --kinds sound $work/movie.vwm" "-o $work/o --kinds bitmaps, $work/movie.vwm" \
    "-o $work/o --names {size} $work/movie.vwm" "-o $work/o --names a\\{pos} $work/movie.vwm" \
    "-o $work/o --encoding NO-SUCH-SET $work/movie.vwm"; do
  # shellcheck disable=SC2086
  "$exporter" $args >/dev/null 2>&1; rc=$?
  check "usage status of '$args'" 64 "$rc"
done
"$exporter" --help >"$work/out.txt" 2>"$work/err"; rc=$?
check "help: status" 0 "$rc"
check "help: on standard output" "yes" "$(grep -q 'Exit status' "$work/out.txt" && [ ! -s "$work/err" ] && echo yes)"
check "version" "vexil-export" "$("$exporter" --version 2>/dev/null | cut -d' ' -f1)"

# A '/' of the name template makes folders below the movie's, never outside
# it, and a link in a folder's place is refused, not followed.
"$exporter" -q -o "$work/folders" --names '../sub/./{movie}/{pos}' "$fx/depth8.vwm"; rc=$?
check "names with folders: status" 0 "$rc"
check "names with folders: file" "sub/depth8/0000.bmp" \
  "$(cd "$work/folders" && find . -type f -name 0000.bmp | sed "s|^\./||")"
mkdir -p "$work/linked/out" "$work/elsewhere"; ln -s "$work/elsewhere" "$work/linked/out/sub"
"$exporter" -q -o "$work/linked/out" --names 'sub/{pos}' "$fx/depth8.vwm" 2>/dev/null; rc=$?
check "names with folders: a link in the way" 3 "$rc"
check "names with folders: nothing written through the link" "" "$(ls "$work/elsewhere")"

# Names: one input keeps <stem>-NNNN; several mirror their paths below the
# folder they share, each movie in a folder of its own; a case-blind clash gets a suffix and a notice; -- ends options.
mkdir -p "$work/d" "$work/e"
cp "$fx/depth8.vwm" "$work/d/x.vwm"; cp "$fx/depth8.vwm" "$work/d/X.vwm"; cp "$fx/mono.vwm" "$work/e/x.vwm"
cp "$fx/mono.vwm" "$work/-dash.vwm"
( cd "$work/d" && "$exporter" -q -o "$work/names" x.vwm X.vwm ../e/x.vwm 2>"$work/err" ); rc=$?
check "names: status" 0 "$rc"
check "names: files" "$(printf '%s\n' d/X.vwm/X~2-0000.bmp d/x.vwm/x-0000.bmp e/x.vwm/x-0000.bmp)" \
  "$(cd "$work/names" && find . -type f -name "*-0000.bmp" | sed "s|^\./||" | LC_ALL=C sort)"
check "names: notice" "vexil-export: X.vwm: its pictures are named X~2-NNNN: another movie of this run is named X in the same folder (names are compared without regard to case)" \
  "$(cat "$work/err")"
# A template names the files; one that leaves no position apart makes
# clashes, which get suffixes and notices as movies do.
"$exporter" -q -o "$work/tpl" --names 'p{pos}' "$fx/depth8.vwm" 2>"$work/err"; rc=$?
check "--names: status" 0 "$rc"
check "--names: first file" "yes" "$([ -f "$work/tpl/p0000.bmp" ] && echo yes)"
"$exporter" -q -o "$work/tpl1" --names 'one' "$fx/depth8.vwm" 2>"$work/err"
check "--names clash: files" "$(ls "$work/tpl" | wc -l)" "$(ls "$work/tpl1" | wc -l)"
check "--names clash: a second file" "yes" "$([ -f "$work/tpl1/one~2.bmp" ] && echo yes)"
check "--names clash: notice" "yes" "$(grep -q 'one~2.bmp: an earlier picture' "$work/err" && echo yes)"
( cd "$work" && "$exporter" -q -o "$work/dash" -- -dash.vwm ); rc=$?
check "--: status" 0 "$rc"
check "--: file" "-dash-0000.bmp" "$(ls "$work/dash" | head -n 1)"

# A name with control characters: escaped in messages (one line each, no
# forged line), replaced in the names of the files written.
nl=$'\n'
mkdir -p "$work/ctl"
cp "$fx/mono.vwm" "$work/ctl/two${nl}lines.vwm"
printf 'not a movie' > "$work/ctl/bad${nl}vexil-export: forged.vwm"
"$exporter" -o "$work/ctlout" "$work/ctl/two${nl}lines.vwm" 2>/dev/null; rc=$?
check "control characters: status" 0 "$rc"
check "control characters: replaced in output names" "two_lines-0000.bmp" "$(ls "$work/ctlout" | head -n 1)"
"$exporter" --list "$work/ctl/bad${nl}vexil-export: forged.vwm" >/dev/null 2>"$work/err"
check "control characters: escaped in messages" "yes" "$(grep -qF \
  "vexil-export: $work/ctl/bad\\nvexil-export: forged.vwm: not a Director movie" "$work/err" && echo yes)"
check "control characters: one line" 1 "$(wc -l <"$work/err")"

# A hostile output tree: a link to a folder outside, in the place of a
# movie's folder, is refused, not followed; a link in a picture's place is
# replaced, never written through.
mkdir -p "$work/hostile" "$work/outside" "$work/two"
cp "$fx/mono.vwm" "$fx/depth8.vwm" "$work/two/"
ln -s "$work/outside" "$work/hostile/mono.vwm"
( cd "$work/two" && "$exporter" -q -o "$work/hostile" mono.vwm depth8.vwm 2>"$work/err" ); rc=$?
check "link inside the output folder: status" 3 "$rc"
check "link inside the output folder: reason" \
  "vexil-export: mono.vwm: $work/hostile/mono.vwm is a symbolic link, which is not followed out of the output folder" \
  "$(cat "$work/err")"
check "link inside the output folder: nothing outside" "" "$(ls "$work/outside")"
check "link inside the output folder: the other movie written" "yes" \
  "$([ -f "$work/hostile/depth8.vwm/depth8-0000.bmp" ] && echo yes)"
mkdir -p "$work/linked"; printf 'keep' > "$work/outside/target"
ln -s "$work/outside/target" "$work/linked/mono-0000.bmp"
"$exporter" -q -o "$work/linked" "$fx/mono.vwm"; rc=$?
check "link in a picture's place: status" 0 "$rc"
check "link in a picture's place: its target untouched" "keep" "$(cat "$work/outside/target")"
check "link in a picture's place: replaced by the picture" "BM" "$(head -c 2 "$work/linked/mono-0000.bmp")"

# -n keeps what exists; without it the file is replaced.
mkdir -p "$work/keep"; printf 'old' > "$work/keep/depth8-0000.bmp"
"$exporter" -q -n -o "$work/keep" "$fx/depth8.vwm"; rc=$?
check "-n: status" 0 "$rc"
check "-n: file kept" "old" "$(cat "$work/keep/depth8-0000.bmp")"
"$exporter" -q -o "$work/keep" "$fx/depth8.vwm"
check "without -n: file replaced" "BM" "$(head -c 2 "$work/keep/depth8-0000.bmp")"

# A disc with a 600 MB video beside its movie lists and exports whole: the
# video is never read (the image is sparse, its video record enlarged).
if command -v genisoimage >/dev/null; then
  mkdir -p "$work/disc/MOVIES" "$work/disc/VIDEO"
  cp "$fx/depth8.vwm" "$work/disc/MOVIES/INTRO.VWM"
  head -c 2048 /dev/zero >"$work/disc/VIDEO/CLIP.MOV"
  genisoimage -quiet -r -o "$work/disc.iso" "$work/disc"
  /usr/bin/python3 - "$work/disc.iso" <<'PY'
import os, struct, sys
path = sys.argv[1]
image = bytearray(open(path, "rb").read())
name = b"\x0aCLIP.MOV;1"
record = image.index(name, 17 * 2048) - 32
extent = struct.unpack_from("<I", image, record + 2)[0]
size = 600 * 1024 * 1024
struct.pack_into("<I", image, record + 10, size)
struct.pack_into(">I", image, record + 14, size)
open(path, "wb").write(image)
os.truncate(path, extent * 2048 + size)
PY
  "$exporter" --list "$work/disc.iso" >"$work/out.txt" 2>"$work/err"; rc=$?
  check "disc with a large video: list status" 0 "$rc"
  check "disc with a large video: its movie" "yes" \
    "$(grep -q '^  MOVIES/INTRO.VWM ' "$work/out.txt" && echo yes)"
  "$exporter" -q -o "$work/discout" "$work/disc.iso" 2>"$work/err"; rc=$?
  check "disc with a large video: export status" 0 "$rc"
  check "disc with a large video: pictures" "$(ls "$work/keep" | wc -l)" \
    "$(find "$work/discout" -name '*.bmp' | wc -l)"
  # One byte changed: the movie's record points at extent 0. The run ends at
  # once, naming the image and the file.
  /usr/bin/python3 - "$work/disc.iso" "$work/extent0.iso" <<'PY'
import struct, sys
image = bytearray(open(sys.argv[1], "rb").read())
record = image.index(b"\x0bINTRO.VWM;1", 17 * 2048) - 32
image[record + 2] = 0
image[record + 3:record + 6] = bytes(3)
open(sys.argv[2], "wb").write(image)
PY
  timeout 10 "$exporter" --list "$work/extent0.iso" >/dev/null 2>"$work/err"; rc=$?
  check "disc record at extent 0: status" 2 "$rc"
  check "disc record at extent 0: message" \
    "vexil-export: $work/extent0.iso: ISO 9660: \"MOVIES/INTRO.VWM\" points at block 0, inside the image's system area, where no file can be" \
    "$(head -n 1 "$work/err")"
elif [ "${CI:-}" = true ]; then
  check "genisoimage is installed" yes no
else
  echo "skipped the disc check: genisoimage is not installed"
fi

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
