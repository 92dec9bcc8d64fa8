#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on its seed corpus.
# usage: fuzz.sh [SECONDS per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVEXIL_BUILD_FUZZ=ON -DVEXIL_BUILD_SHELL=OFF \
  -DVEXIL_BUILD_BENCH=OFF -DVEXIL_BLOCK_CEILING=16777216 \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake --build build-fuzz -j "$(nproc)"
shopt -s nullglob
for target in build-fuzz/fuzz/*_fuzzer; do
  name=$(basename "$target")
  work=fuzz-corpus/$name
  mkdir -p "$work"
  seeds=()
  [ -d "build-fuzz/fuzz/seeds/$name" ] && seeds+=("build-fuzz/fuzz/seeds/$name")
  echo "== $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
    "$work" "${seeds[@]}"
done
