#!/usr/bin/env bash
# vexil-thumbnail as file managers run it: the command of vexil.thumbnailer
# with its %s %i %o filled in, on fixture movies and on the shared real
# movies and casts; a PNG whose longer side is the size asked for, nothing
# written for a file without a picture, and the exit status of each case.
# usage: thumbnail_check.sh THUMBNAILER WRITE_FIXTURE_MOVIES THUMBNAILER_FILE SHARED_DIR
set -u
thumbnailer=$1
entry=$3
shared=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$2" "$work/fixtures" || exit 1
# shellcheck source=tally.sh
. "$(dirname "$0")/tally.sh"

# The entry's command, the installed program's name replaced by the one
# built here.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
case $exec_line in vexil-thumbnail\ *) ;; *) bad "the entry runs $exec_line" ;; esac
run_entry() { # SIZE INPUT OUTPUT
  local words=() word
  for word in $exec_line; do
    case $word in
      vexil-thumbnail) word=$thumbnailer ;;
      %s) word=$1 ;;
      %i) word=$2 ;;
      %o) word=$3 ;;
    esac
    words+=("$word")
  done
  "${words[@]}" 2>"$work/stderr"
}

# WIDTH HEIGHT of a PNG file, from its IHDR chunk.
png_size() {
  local b
  read -ra b < <(od -An -tu1 -j16 -N8 "$1")
  echo $(((b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]) )) $(((b[4] << 24 | b[5] << 16 | b[6] << 8 | b[7])))
}

# INPUT SIZE WIDTH HEIGHT [COLOUR_TYPE]: a thumbnail of exactly that size
# (and PNG colour type: 2 RGB, 6 RGBA).
expect_thumbnail() {
  local out="$work/out-$RANDOM.png"
  if ! run_entry "$2" "$1" "$out"; then
    bad "$1 at $2: status $? ($(cat "$work/stderr"))"
    return
  fi
  if [ "$(head -c 8 "$out" | od -An -tx1 | tr -d ' ')" != 89504e470d0a1a0a ]; then
    bad "$1 at $2: not a PNG file"
    return
  fi
  local size
  size=$(png_size "$out")
  [ "$size" = "$3 $4" ] && ok || bad "$1 at $2: $size, not $3 $4"
  if [ -n "${5:-}" ]; then
    local type
    type=$(od -An -tu1 -j25 -N1 "$out" | tr -d ' ')
    [ "$type" = "$5" ] && ok || bad "$1 at $2: colour type $type, not $5"
  fi
}

# STATUS INPUT [SIZE]: that status and no file.
expect_none() {
  local out="$work/none.png" status=0
  run_entry "${3:-128}" "$2" "$out" || status=$?
  [ "$status" = "$1" ] && ok || bad "$2: status $status, not $1 ($(cat "$work/stderr"))"
  [ ! -e "$out" ] && ok || bad "$2: a file was written"
  rm -f "$out"
}

# Fixture movies: 4 x 2 pictures grown and shrunk, and one with alpha.
expect_thumbnail "$work/fixtures/NAMED5.DIR" 128 128 64 2
expect_thumbnail "$work/fixtures/NAMED4.DIR" 3 3 2
expect_thumbnail "$work/fixtures/ALPHA.DIR" 1024 1024 731 6
# Not a movie; a folder; usage.
printf 'not a movie at all' >"$work/text.dir"
expect_none 2 "$work/text.dir"
expect_none 2 "$work/no such file.dir"
expect_none 64 "$work/fixtures/NAMED5.DIR" 0
expect_none 64 "$work/fixtures/NAMED5.DIR" 4097
expect_none 64 "$work/fixtures/NAMED5.DIR" big
# An output that cannot be written.
status=0
"$thumbnailer" -s 64 "$work/fixtures/NAMED5.DIR" "$work/no such folder/out.png" 2>/dev/null || status=$?
[ "$status" = 3 ] && ok || bad "an unwritable output: status $status, not 3"

# The shared real files: a movie, casts of both kinds, a compressed movie, a
# Director 3 movie in MacBinary; a movie of sounds only has none.
if [ -d "$shared/realdata-d6" ]; then
  expect_thumbnail "$shared/realdata-d4/INK8COL.DIR" 256 256 256
  expect_thumbnail "$shared/realdata-d6/d10/tests/ImgCast.cst" 128 128 128
  expect_thumbnail "$shared/realdata-d6/d10/TetriGrounds/DataExt.cst" 256 66 256
  expect_thumbnail "$shared/realdata-d8/d8/caveman_director.dcr" 256 187 256
  expect_thumbnail "$shared/realdata/Transitions S-Z" 256 256 214
  expect_none 1 "$shared/realdata-sound/DirFileWith_3_Sounds.dir"
elif [ "${CI:-}" = true ]; then
  bad "the shared real files are not at $shared"
else
  echo "thumbnail check: the shared real files are absent: their cases are skipped"
fi

tally "thumbnail check"
