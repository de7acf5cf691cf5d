#!/usr/bin/env bash
# What the engine costs while the player reads: starts Kuv on the sample game under a virtual X
# server, waits until the first message stands in full in the message window (the script then
# waits for a click and nothing moves), and prints the share of one core the engine used over the
# following 10 seconds, and how long it took from the start to a visible window (mapped; looked for
# every 10 ms) and to the message (looked for every 0.2 s, so it is seen a little late).
#
# Run:   bench/idle-cost.sh [build-dir]
#   build-dir defaults to build/run, the folder scripts/run-sample.sh builds (RelWithDebInfo);
#   a folder without a CMake cache is configured the same way. Kuv and sample_game are built there
#   when out of date. Missing packages (Xvfb, xwininfo, xwd, python3) are installed with apt-get.
# Knobs: KUV_IDLE_SECONDS (10) the measured stretch; KUV_IDLE_AUDIO the SDL audio driver. Sound is
#   kept out by default (a driver name SDL does not have, as on a machine without a sound device),
#   so that the figure is the engine's own and not the music's; KUV_IDLE_AUDIO=dummy measures with
#   the music playing.
# Output: figures only; the exit code is non-zero when the engine could not be measured (it did
#   not build or start, or the message did not show within 60 s), never because of a figure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/packages.sh
scripts/install-deps.sh "${KUV_BUILD_PACKAGES[@]}" "${KUV_RUN_PACKAGES[@]}" "${KUV_IDLE_BENCH_PACKAGES[@]}"

build=${1:-build/run}
seconds=${KUV_IDLE_SECONDS:-10}
audio=${KUV_IDLE_AUDIO:-kuv-no-audio}

work=$(mktemp -d)
xvfb_pid=""
kuv_pid=""
# Ends a child: TERM, and KILL when it is still there after 3 s (with its sound on, the engine
# leaves TERM to SDL's handler, which only queues a quit event nobody reads).
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 30); do
    [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ] && break
    [ -e "/proc/$1" ] || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  if [ -n "$kuv_pid" ]; then stop "$kuv_pid"; fi
  if [ -n "$xvfb_pid" ]; then stop "$xvfb_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUV_BUILD_TESTS=OFF -DKUV_BUILD_BENCH=OFF \
    >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
fi
cmake --build "$build" -j "$(nproc)" --target Kuv sample_game >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }
kuv=$root/$build/engine/main/Kuv

# A copy of the game, and settings folders of its own: every run is a first start, and the
# player's settings, saves and a running engine (the instance lock) stay out of it.
cp -r "$build/sample-game" "$work/game"
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"

# Xvfb picks a free display itself and writes its number to fd 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# "message <digest>" once the first message is up: the sky of the opening picture at the top of
# the game surface and white text in the message window's text rows; the digest of the picture
# tells whether it still changes (the reveal). The surface is the bottom 800 x 600 of the window,
# below the menu bar.
screen_state() {
  xwd -silent -id "$1" | python3 -c '
import hashlib, struct, sys
d = sys.stdin.buffer.read()
h = struct.unpack(">25I", d[:100])
size, width, height, order, bpl, ncolors = h[0], h[4], h[5], h[7], h[12], h[19]
if h[11] != 32 or width < 800 or height < 600:
    print("none")
    sys.exit()
start = size + ncolors * 12
top = height - 600
def rgb(x, y):
    p = start + (top + y) * bpl + x * 4
    v = int.from_bytes(d[p:p + 4], "little" if order == 0 else "big")
    return (v >> 16) & 255, (v >> 8) & 255, v & 255
sky = rgb(400, 0) == (0x46, 0x82, 0xD2)
text = sum(1 for y in range(470, 600, 2) for x in range(0, 800, 2) if min(rgb(x, y)) >= 240)
print(("message " if sky and text >= 50 else "waiting ") + hashlib.sha1(d[start:]).hexdigest())
'
}

start=$(now_ms)
(
  cd "$work/game"
  exec env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER="$audio" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" "$kuv" >"$work/kuv.log" 2>&1
) &
kuv_pid=$!

window=""
visible_ms=""
message_ms=""
previous=""
deadline=$((start + 60000))
while [ "$(now_ms)" -lt "$deadline" ]; do
  if ! kill -0 "$kuv_pid" 2>/dev/null; then
    echo "The engine ended before its first message:" >&2
    cat "$work/kuv.log" >&2
    exit 1
  fi
  if [ -z "$window" ]; then
    # The game window: the top-level window of class Kuv as wide as the game surface.
    window=$(xwininfo -root -children 2>/dev/null | awk '/\("Kuv" "Kuv"\)/ && / 800x[0-9]+\+/ { print $1; exit }')
  fi
  if [ -n "$window" ] && [ -z "$visible_ms" ] &&
    xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; then
    visible_ms=$(($(now_ms) - start))
  fi
  if [ -z "$visible_ms" ]; then
    sleep 0.01
    continue
  fi
  # The message stands in full when two pictures 0.2 s apart show it alike.
  state=$(screen_state "$window" || echo "none")
  if [ "${state%% *}" = message ] && [ "$state" = "$previous" ]; then
    message_ms=$(($(now_ms) - start))
    break
  fi
  previous=$state
  sleep 0.2
done
if [ -z "$message_ms" ]; then
  echo "The first message did not show within 60 s." >&2
  cat "$work/kuv.log" >&2
  exit 1
fi

echo "window visible after:       ${visible_ms} ms"
echo "first message seen after:   ${message_ms} ms (looked for every 0.2 s)"
# The share of one core from the kernel's accounting of the whole process (every thread, in clock
# ticks) and, finer, from the scheduler's run time of each thread (nanoseconds).
python3 - "$kuv_pid" "$seconds" "$(getconf CLK_TCK)" <<'PY'
import os, sys, time
pid, seconds, hz = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])

def sample():
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])   # utime + stime
    threads = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                threads[tid] = (name, int(f.read().split()[0]))
        except OSError:
            pass
    return time.monotonic(), ticks, threads

t0, ticks0, threads0 = sample()
time.sleep(seconds)
t1, ticks1, threads1 = sample()
elapsed = t1 - t0
run = {tid: (name, ns - threads0.get(tid, (name, 0))[1]) for tid, (name, ns) in threads1.items()}
total = sum(ns for _, ns in run.values())
print(f"idle CPU over {elapsed:.1f} s:       {100.0 * (ticks1 - ticks0) / hz / elapsed:.2f}% of one core"
      f" ({ticks1 - ticks0} clock ticks of 1/{hz} s, all threads)")
print(f"  by scheduler run time:     {100.0 * total / 1e9 / elapsed:.3f}% ({total / 1e6:.1f} ms)")
for tid, (name, ns) in sorted(run.items(), key=lambda item: -item[1][1]):
    label = f"{name} (main)" if tid == pid else name
    print(f"    {label:<24}{100.0 * ns / 1e9 / elapsed:.3f}%")
PY
