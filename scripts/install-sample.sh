#!/usr/bin/env bash
# Installs what is missing, builds the sample game's two installation discs and starts the setup
# program from the first one.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${KUV_BUILD_PACKAGES[@]}" "${KUV_RUN_PACKAGES[@]}"

cmake -S . -B build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUV_BUILD_TESTS=OFF -DKUV_BUILD_BENCH=OFF -DKUV_EDITION=2
cmake --build build/run -j "$(nproc)" --target sample_discs

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: set DISPLAY (X11) or WAYLAND_DISPLAY, or run inside a desktop session." >&2
  exit 2
fi
exec build/run/sample-discs/DISC1/Installer "$@"
