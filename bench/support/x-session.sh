# Set-up shared by the benches that run the engine under a virtual X server. Sourced from the
# project's root with $work set to the bench's temporary folder.

# bench_build BUILD TARGET...: installs missing packages, configures BUILD the way
# scripts/run-sample.sh does (RelWithDebInfo) when it has no CMake cache yet, and builds the
# targets. Exits with the build's log when that fails.
bench_build() {
  local build=$1
  shift
  source scripts/packages.sh
  scripts/install-deps.sh "${KUV_BUILD_PACKAGES[@]}" "${KUV_RUN_PACKAGES[@]}" "${KUV_IDLE_BENCH_PACKAGES[@]}"
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUV_BUILD_TESTS=OFF -DKUV_BUILD_BENCH=OFF \
      >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
  fi
  cmake --build "$build" -j "$(nproc)" --target "$@" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; exit 1; }
}

# bench_start_xvfb: starts Xvfb on a display it picks itself (it writes the number to fd 3 once
# it accepts clients), sets xvfb_pid and exports DISPLAY.
bench_start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}
