#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each: first every kept regression input, then a
# bounded fuzzing session from the seeds. Skipped when clang is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${KUV_FUZZ_SECONDS:-20}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: fuzz targets skipped."
  exit 0
fi

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUV_FUZZ=ON
cmake --build build/fuzz -j "$(nproc)"

for program in build/fuzz/fuzz/*Fuzz; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  if compgen -G "fuzz/regressions/$name/*" >/dev/null; then
    "$program" fuzz/regressions/"$name"/*
  fi
  corpus=$(mktemp -d)
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds+=("fuzz/seeds/$name")
  "$program" -max_total_time="$seconds" -artifact_prefix=build/fuzz/"$name"- "$corpus" "${seeds[@]}"
  rm -rf "$corpus"
done
