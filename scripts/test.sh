#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the normal and the sanitizer
# configuration. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${KUV_BUILD_PACKAGES[@]}" "${KUV_TEST_PACKAGES[@]}"

# No engine folder includes one above it.
scripts/check-layers.py

export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
# The tests draw offscreen and start X servers of their own; the desktop's display is not theirs.
# (With DISPLAY set, libdbus starts a session bus for SDL through X and keeps a buffer the leak
# check reports.)
unset DISPLAY WAYLAND_DISPLAY
jobs=$(nproc)

run_configuration() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# The normal build in the sample game's edition (extras and movies), the sanitizer build in the
# default edition: both editions are built and tested.
run_configuration build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUV_EDITION=2
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_configuration build/asan -DCMAKE_BUILD_TYPE=Debug -DKUV_SANITIZE=ON -DKUV_EDITION=0

# Benchmarks are built in the normal configuration; one short run shows they still work.
# The file check benchmark checks an install of 8 MiB here instead of 256, and the copy benchmark
# copies a disc folder of 8 MiB.
export KUV_INSTALL_CHECK_BENCH_MIB=8
export KUV_COPY_BENCH_MIB=8
for bench in build/release/bench/*; do
  [ -x "$bench" ] && [ -f "$bench" ] || continue
  "$bench" --benchmark_min_time=0.01
done
# Parsers of outside data are fuzzed for a bounded time when clang is at hand.
fuzz/run.sh
echo "All tests passed."
