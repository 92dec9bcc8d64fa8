#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on its seed corpus.
# usage: fuzz.sh [SECONDS per target, default 30]
# Seeds of target <kind>_..._fuzzer go to build-fuzz/fuzz/seeds/<target>/:
# the fixture movies of that kind (vexil_write_seeds) and, where the shared
# folder beside the checkout holds them, the corpus movies of that kind.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shared=${VEXIL_SHARED_DIR:-../shared}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVEXIL_BUILD_FUZZ=ON -DVEXIL_BUILD_SHELL=OFF -DVEXIL_WERROR=ON \
  -DVEXIL_BUILD_BENCH=OFF -DVEXIL_BLOCK_CEILING=1048576 \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake --build build-fuzz -j "$(nproc)" --target vexil_fuzz
shopt -s nullglob

# The shared movies that seed each kind of fuzzer.
shared_movies() {
  case "$1" in
    mac) printf '%s\n' "$shared"/corpus/*/movie.vwm "$shared"/realdata/*.rsrc ;;
    riff) printf '%s\n' "$shared"/corpus/*/MOVIE.MMM ;;
    rifx)
      find "$shared"/realdata-d4 -maxdepth 1 -type f ! -name '*.BMP' ! -name '*.md' ! -name '*.tsv' 2>/dev/null
      find "$shared"/realdata-d6/d7 "$shared"/realdata-d6/d10/tests -type f \( -iname '*.dir' -o -iname '*.cst' \) 2>/dev/null
      ;;
    container) printf '%s\n' "$shared"/realdata/*.bin "$shared/realdata/Transitions S-Z" "$shared"/realdata-d6/projectors/*.EXE ;;
    afterburner) find "$shared"/realdata-d6 -type f \( -iname '*.dcr' -o -iname '*.cct' \) 2>/dev/null ;;
  esac
}

# The shared movies whose chunks seed each member fuzzer (its data, not the movie).
chunk_movies() {
  case "$1" in
    stxt | xmed | filmloop)
      printf '%s\n' "$shared"/realdata-members/*.dir "$shared"/realdata-d8/d8/arcade_kiosk.dir \
        "$shared"/realdata-d6/d10/TetriGrounds/*.* "$shared"/realdata-d6/d6/Loop.dcr \
        "$shared"/realdata-sound/nonpuppetloop.dir
      ;;
  esac
}

# Seeds made at seed time by tools that may be missing.
tool_seeds() {
  local kind=$1 dir=$2
  case "$kind" in
    container)
      if command -v genisoimage >/dev/null 2>&1; then
        local tree
        tree=$(mktemp -d)
        mkdir "$tree/MOVIES"
        cp "$dir"/*.MMM "$dir"/*.vwm "$tree/MOVIES/"
        genisoimage -quiet -r -o "$dir/movies.iso" "$tree"
        rm -rf "$tree"
      else
        echo "fuzz.sh: genisoimage is not installed; no ISO 9660 seed"
      fi
      ;;
  esac
}

seed() {
  local name=$1 kind=${1%%_*} dir=build-fuzz/fuzz/seeds/$1
  mkdir -p "$dir"
  local from=()
  local movie
  while IFS= read -r movie; do
    [ -f "$movie" ] && from+=("$movie")
  done < <(chunk_movies "$kind")
  build-fuzz/fuzz/vexil_write_seeds "$kind" "$dir" "${from[@]}" ||
    echo "fuzz.sh: no fixture seeds for $name (kind $kind)"
  tool_seeds "$kind" "$dir"
  while IFS= read -r movie; do
    [ -f "$movie" ] || continue
    # Named after the folder too: every corpus case calls its movie movie.vwm.
    local case_dir
    case_dir=$(basename "$(dirname "$movie")")
    cp "$movie" "$dir/$case_dir-$(basename "$movie")"
  done < <(shared_movies "$kind")
}

for target in build-fuzz/fuzz/*_fuzzer; do
  name=$(basename "$target")
  seed "$name"
  work=fuzz-corpus/$name
  mkdir -p "$work"
  echo "== $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
    "$work" "build-fuzz/fuzz/seeds/$name"
done
