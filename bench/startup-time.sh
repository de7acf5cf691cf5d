#!/usr/bin/env bash
# How long Kuv takes to start, against a bare Qt window started in the same run on the same
# virtual X server (bench/reference/BareQtWindow.cpp): the two are started in turn, round after
# round, and each figure of Kuv is divided by the bare window's in the same round, so that the
# ratios hold while the machine's load drifts.
#   window    from the start to the game window being visible (mapped), against the bare
#             window being visible;
#   message   from the start to the first message standing in full (the picture no longer
#             changes), in a copy of the sample game that opens on its first scene, against the
#             bare window being visible. Twice: as the game plays it by default (the scene asks
#             for an 800 ms cross-fade and reveals its text letter by letter, which is the game's
#             own time, not start-up), and with the player's settings that take those waits out
#             ("no_use_effect" and "message_no_wait" in config.inf), which leaves what the
#             engine itself takes to show its first picture and message;
#   End 0     the whole process of a game whose start script is "End 0" (start, window, close,
#             exit), against the bare window that ends once it has painted itself.
# The window is looked for as fast as xwininfo answers; the pictures as fast as xwd and python
# give them (some 20-40 ms apart): a picture counts from the first look that showed it.
#
# Run:   bench/startup-time.sh [build-dir]
#   build-dir defaults to build/run (see bench/idle-cost.sh). Kuv, sample_game and BareQtWindow
#   are built there when out of date; missing packages are installed with apt-get.
# Knobs: KUV_START_ROUNDS (7) rounds; KUV_START_AUDIO (dummy) the SDL audio driver.
# Output: per round and as medians; the exit code is non-zero only when something could not be
#   measured.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source bench/support/x-session.sh

build=${1:-build/run}
rounds=${KUV_START_ROUNDS:-7}
audio=${KUV_START_AUDIO:-dummy}

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

bench_build "$build" Kuv sample_game BareQtWindow
kuv=$root/$build/engine/main/Kuv
bare=$root/$build/bench/reference/BareQtWindow

# Two copies of the game: one whose start script passes over the title and the opening movie, one
# that ends at once.
cp -r "$build/sample-game" "$work/first"
iconv -f CP932 -t UTF-8 "$work/first/SNR/start.txt" | grep -v -e '^Title' -e '^PlayMovie' |
  iconv -f UTF-8 -t CP932 >"$work/first/SNR/start.txt.new"
mv "$work/first/SNR/start.txt.new" "$work/first/SNR/start.txt"
cp -r "$work/first" "$work/nowait"
printf '[text]\r\nmessage_no_wait=1\r\n[system]\r\nno_use_effect=1\r\n' >"$work/nowait/config.inf"
cp -r "$build/sample-game" "$work/end"
# The script goes on after End (the close comes later): a click wait keeps it from running off
# its end, which would be an error.
printf '[start]\r\nEnd 0\r\nCLK 0\r\n' >"$work/end/SNR/start.txt"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"

bench_start_xvfb

cat >"$work/watch.py" <<'PY'
# watch.py WHAT FOLDER CLASS COMMAND...: starts COMMAND in FOLDER and prints milliseconds from the
# start to what WHAT names: "window" (its top-level window of CLASS, 800 wide, viewable),
# "message" (also the first message standing in full) or "exit" (the process ended).
import os, re, subprocess, sys, time
from xwd_surface import first_message_shown, surface

what, folder, klass, command = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
t0 = time.monotonic()
process = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
def ms():
    return int((time.monotonic() - t0) * 1000)
def run(*args):
    return subprocess.run(args, capture_output=True).stdout

def state(window):
    picture = surface(run("xwd", "-silent", "-id", window))
    if picture is None:
        return None
    rgb, digest = picture
    # Every fourth point: the picture is looked at as often as it can be.
    return ("message" if first_message_shown(rgb, 4, 12) else "waiting"), digest

pattern = re.compile(r'^\s*(0x[0-9a-f]+) .*\("' + re.escape(klass) + r'" "[^"]*"\).* 800x\d+\+', re.I)
window = None
visible = None
result = None
previous = None
deadline = time.monotonic() + 60
while time.monotonic() < deadline and result is None:
    if process.poll() is not None:
        if what == "exit":
            result = ms()
        break
    if what == "exit":
        time.sleep(0.002)
        continue
    if window is None:
        for line in run("xwininfo", "-root", "-children").decode(errors="replace").splitlines():
            m = pattern.match(line)
            if m:
                window = m.group(1)
                break
    if window is not None and visible is None and b"IsViewable" in run("xwininfo", "-id", window):
        visible = ms()
        if what == "window":
            result = visible
    if what == "message" and visible is not None:
        seen = ms()
        s = state(window)
        if s is not None and s[0] == "message" and previous is not None and s[1] == previous[1]:
            result = previous[2]
        elif s is not None and (previous is None or s[1] != previous[1]):
            previous = (s[0], s[1], seen)
if process.poll() is None:
    process.terminate()
    try:
        process.wait(3)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
if result is None:
    sys.exit(1)
print(result if what != "message" else f"{visible} {result}")
PY

kuv_env=(env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER="$audio" XDG_RUNTIME_DIR="$work/runtime")
watch() { PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$root/bench/support" python3 "$work/watch.py" "$@"; }

declare -a kw km kn ke bw be
for round in $(seq "$rounds"); do
  rm -rf "$work/config"
  read -r w m < <(watch message "$work/first" Kuv "${kuv_env[@]}" XDG_CONFIG_HOME="$work/config" "$kuv") ||
    { echo "Kuv did not show its first message" >&2; exit 1; }
  rm -rf "$work/config"
  read -r _ n < <(watch message "$work/nowait" Kuv "${kuv_env[@]}" XDG_CONFIG_HOME="$work/config" "$kuv") ||
    { echo "Kuv did not show its first message without waits" >&2; exit 1; }
  b=$(watch window "$work" BareQtWindow "$bare") || { echo "the bare window did not show" >&2; exit 1; }
  e=$(watch exit "$work/end" Kuv "${kuv_env[@]}" XDG_CONFIG_HOME="$work/config" "$kuv") ||
    { echo "Kuv with End 0 did not end" >&2; exit 1; }
  f=$(watch exit "$work" BareQtWindow "$bare" --quit-when-shown) || { echo "the bare window did not end" >&2; exit 1; }
  kw+=("$w"); km+=("$m"); kn+=("$n"); ke+=("$e"); bw+=("$b"); be+=("$f")
  printf 'round %d: Kuv window %4d ms, message %4d ms (without waits %4d ms), End 0 %4d ms | bare window %4d ms, whole %4d ms\n' \
    "$round" "$w" "$m" "$n" "$e" "$b" "$f"
done

python3 - "${kw[*]}" "${km[*]}" "${kn[*]}" "${ke[*]}" "${bw[*]}" "${be[*]}" <<'PY'
import statistics, sys
kw, km, kn, ke, bw, be = ([int(v) for v in a.split()] for a in sys.argv[1:7])
med = statistics.median
def ratios(a, b):
    return [x / y for x, y in zip(a, b)]
print(f"medians over {len(kw)} rounds:")
print(f"  bare Qt window visible:        {med(bw):6.0f} ms; its whole process {med(be):.0f} ms")
print(f"  Kuv window visible:            {med(kw):6.0f} ms  ratio {med(ratios(kw, bw)):.2f}x (min {min(ratios(kw, bw)):.2f}, max {max(ratios(kw, bw)):.2f})")
print(f"  Kuv first message settled:     {med(km):6.0f} ms  ratio {med(ratios(km, bw)):.2f}x (min {min(ratios(km, bw)):.2f}, max {max(ratios(km, bw)):.2f})")
print(f"    without the game's waits:    {med(kn):6.0f} ms  ratio {med(ratios(kn, bw)):.2f}x (min {min(ratios(kn, bw)):.2f}, max {max(ratios(kn, bw)):.2f})")
print(f"  Kuv whole process with End 0:  {med(ke):6.0f} ms  ratio {med(ratios(ke, be)):.2f}x to the bare window's whole process")
PY
