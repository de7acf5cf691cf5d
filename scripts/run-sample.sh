#!/usr/bin/env bash
# Installs what is missing, builds the engine and starts it on the bundled sample game.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${KUV_BUILD_PACKAGES[@]}" "${KUV_RUN_PACKAGES[@]}"

# The sample game ships in edition 2, in which the title offers the extras.
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUV_BUILD_TESTS=OFF -DKUV_BUILD_BENCH=OFF -DKUV_EDITION=2
cmake --build build/run -j "$(nproc)" --target Kuv sample_game

# The game folder (build/run/sample-game): the sample's files, the libraries its Kuv.inf names in
# System/ and the pictures drawn at build time.
game=build/run/sample-game

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: set DISPLAY (X11) or WAYLAND_DISPLAY, or run inside a desktop session." >&2
  exit 2
fi
cd "$game"
exec ../engine/main/Kuv "$@"
