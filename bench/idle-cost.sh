#!/usr/bin/env bash
# What the engine costs while the player looks at a still screen: starts Kuv on the sample game
# under a virtual X server with a sound device open, and measures three stretches of 10 seconds:
#   title     the title screen, settled (nothing moves; the title's music plays);
#   message   the first message standing in full after the start button (the script waits for a
#             click; the game's music plays);
# and both again in a copy of the game without music (the title's music files removed, the start
# script's music line left out), where nothing plays at all.
# For each it prints the share of one core the engine used (all threads) and how often its
# threads woke (context switches of every thread, per second), and, for the first start, how long
# it took to a visible window (mapped; looked for every 10 ms) and to the message (looked for
# every 0.2 s, so it is seen a little late).
#
# Run:   bench/idle-cost.sh [build-dir]
#   build-dir defaults to build/run, the folder scripts/run-sample.sh builds (RelWithDebInfo);
#   a folder without a CMake cache is configured the same way. Kuv and sample_game are built there
#   when out of date. Missing packages (Xvfb, xwininfo, xwd, xdotool, python3) are installed with
#   apt-get.
# Knobs: KUV_IDLE_SECONDS (10) each measured stretch; KUV_IDLE_AUDIO the SDL audio driver (dummy:
#   a device is opened and fed in real time, without sound hardware; a name SDL does not have
#   measures without any device, as on a machine without sound).
# Output: figures only; the exit code is non-zero when the engine could not be measured (it did
#   not build or start, or a screen did not show within 60 s), never because of a figure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source bench/support/x-session.sh

build=${1:-build/run}
seconds=${KUV_IDLE_SECONDS:-10}
audio=${KUV_IDLE_AUDIO:-dummy}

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

bench_build "$build" Kuv sample_game
kuv=$root/$build/engine/main/Kuv

# A copy of the game for each start, and settings folders of its own: every run is a first
# start, and the player's settings, saves and a running engine (the instance lock) stay out of it.
# The silent copy has no music.
cp -r "$build/sample-game" "$work/game"
cp -r "$build/sample-game" "$work/silent"
rm -f "$work/silent/BGM/M09_intro.ogg" "$work/silent/BGM/M09_loop.ogg"
iconv -f CP932 -t UTF-8 "$work/game/SNR/start.txt" | grep -v '^BGM2_P' | iconv -f UTF-8 -t CP932 >"$work/silent/SNR/start.txt"

bench_start_xvfb

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# "<screen> <digest>": "title" while the title's start button shows, "message" once the first
# message is up (the sky of the opening picture at the top of the game surface and white text in
# the message window's text rows), else "waiting"; the digest of the picture tells whether it
# still changes.
screen_state() {
  xwd -silent -id "$1" | PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/bench/support" python3 -c '
import sys
from xwd_surface import first_message_shown, surface
picture = surface(sys.stdin.buffer.read())
if picture is None:
    print("none")
    sys.exit()
rgb, digest = picture
# The start button in any of its looks (normal, hover, pressed), give or take the rounding of the blend.
near = lambda a, b: all(abs(x - y) <= 4 for x, y in zip(a, b))
start_button = any(near(rgb(310, 305), look) for look in ((70, 110, 200), (120, 160, 250), (35, 55, 100)))
name = "message" if first_message_shown(rgb, 2, 50) else "title" if start_button else "waiting"
print(name + " " + digest)
'
}

# The share of one core over a stretch from the kernel's accounting of the whole process (every
# thread, in clock ticks) and, finer, from the scheduler's run time of each thread (nanoseconds);
# the wakes are the context switches of every thread (each sleep that ends is one).
measure() {
  python3 - "$1" "$2" "$seconds" "$(getconf CLK_TCK)" <<'PY'
import os, sys, time
label, pid, seconds, hz = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])

def switches(tid):
    total = 0
    with open(f"/proc/{pid}/task/{tid}/status") as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                total += int(line.split()[1])
    return total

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
                ns = int(f.read().split()[0])
            threads[tid] = (name, ns, switches(tid))
        except OSError:
            pass
    return time.monotonic(), ticks, threads

t0, ticks0, threads0 = sample()
time.sleep(seconds)
t1, ticks1, threads1 = sample()
elapsed = t1 - t0
run = {}
for tid, (name, ns, sw) in threads1.items():
    _, ns0, sw0 = threads0.get(tid, (name, 0, 0))
    run[tid] = (name, ns - ns0, sw - sw0)
total = sum(ns for _, ns, _ in run.values())
wakes = sum(sw for _, _, sw in run.values())
print(f"{label}: idle CPU over {elapsed:.1f} s:  {100.0 * (ticks1 - ticks0) / hz / elapsed:.2f}% of one core"
      f" ({ticks1 - ticks0} clock ticks of 1/{hz} s, all threads)")
print(f"  by scheduler run time:     {100.0 * total / 1e9 / elapsed:.3f}% ({total / 1e6:.1f} ms)")
print(f"  wakes:                     {wakes / elapsed:.1f} a second ({wakes} context switches)")
for tid, (name, ns, sw) in sorted(run.items(), key=lambda item: (-item[1][1], -item[1][2])):
    if ns == 0 and sw == 0:
        continue
    thread = f"{name} (main)" if tid == pid else name
    print(f"    {thread:<24}{100.0 * ns / 1e9 / elapsed:.3f}%  {sw / elapsed:6.1f} wakes/s")
PY
}

# Starts the engine in a game folder; sets kuv_pid and start.
launch() {
  start=$(now_ms)
  (
    cd "$1"
    exec env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER="$audio" XDG_CONFIG_HOME="$work/config-$2" \
      XDG_RUNTIME_DIR="$work/runtime" "$kuv" >"$work/kuv-$2.log" 2>&1
  ) &
  kuv_pid=$!
}

# Waits until the screen named $1 stands still (two pictures 0.2 s apart alike); finds the window
# first. Sets window, visible_ms (once) and settled_ms.
wait_for() {
  local want=$1 previous="" state deadline=$(($(now_ms) + 60000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    if ! kill -0 "$kuv_pid" 2>/dev/null; then
      echo "The engine ended before its $want screen:" >&2
      cat "$work"/kuv-*.log >&2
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
    state=$(screen_state "$window" || echo "none")
    if [ "${state%% *}" = "$want" ] && [ "$state" = "$previous" ]; then
      settled_ms=$(($(now_ms) - start))
      return 0
    fi
    previous=$state
    sleep 0.2
  done
  echo "The $want screen did not show within 60 s." >&2
  cat "$work"/kuv-*.log >&2
  exit 1
}

# Presses the title's start button (400, 320 on the game surface).
press_start() {
  local height
  height=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
  xdotool mousemove --window "$window" 400 $((height - 600 + 320)) click 1
}

mkdir -p "$work/runtime"
chmod 700 "$work/runtime"

for run in game silent; do
  window=""
  visible_ms=""
  launch "$work/$run" "$run"
  wait_for title
  if [ "$run" = game ]; then
    echo "window visible after:       ${visible_ms} ms"
    echo "title settled after:        ${settled_ms} ms (looked for every 0.2 s)"
    what="music playing"
  else
    what="no music"
  fi
  measure "title ($what)" "$kuv_pid"
  press_start
  wait_for message
  measure "message ($what)" "$kuv_pid"
  stop "$kuv_pid"
  kuv_pid=""
done
