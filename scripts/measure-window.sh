#!/usr/bin/env bash
# Measures the game in a real window under Xvfb (no GPU, SDL's software renderer):
#   - time from starting the process to the first frame on screen,
#   - CPU (percent of one core) while each scene runs, from /proc/<pid>/stat ticks,
#   - peak memory (maximum resident set size from /usr/bin/time -v).
#
# usage: scripts/measure-window.sh [path/to/pondara]     (default: build/release/pondara)
# environment:
#   SCENES   scenes to run, e.g. "Splash Play" (default: Splash MainMenu Map Play)
#   SIZE     window size (default 540x960)
#   SETTLE   seconds to let a scene settle before sampling (default 3)
#   SAMPLE   seconds of CPU sampling per scene (default 5)
#   RUNS     start-up runs to take the median of (default 5)
# Nothing here asserts a number; it reports them.
set -euo pipefail
cd "$(dirname "$0")/.."

BIN="${1:-build/release/pondara}"
SCENES="${SCENES:-Splash MainMenu Map Play}"
SIZE="${SIZE:-540x960}"
SETTLE="${SETTLE:-3}"
SAMPLE="${SAMPLE:-5}"
RUNS="${RUNS:-5}"

for tool in Xvfb /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "measure-window: $tool is missing (apt-get install xvfb time)" >&2; exit 2; }
done
[ -x "$BIN" ] || { echo "measure-window: no game binary at $BIN (build it first: scripts/build.sh release)" >&2; exit 2; }

WORK="$(mktemp -d)"
XPID=""
cleanup() {
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# A private X server on a free display number (Xvfb writes the number it took).
Xvfb -displayfd 4 -screen 0 1080x1920x24 -nolisten tcp 4>"$WORK/display" >/dev/null 2>&1 &
XPID=$!
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "measure-window: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$WORK/display")"
# The game would otherwise look for a sound card that is not there.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
unset SDL_VIDEODRIVER
HZ=$(getconf CLK_TCK)

now_ms() { date +%s%3N; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Start-up: process start to the first picture. The very first start also creates the player's
# files; later starts are the usual case (median of RUNS).
first_frame() {  # data folder → milliseconds, or empty
    local t0 first
    t0=$(now_ms)
    PONDARA_REPORT_FIRST_FRAME=1 "$BIN" --data-dir "$1" --size "$SIZE" --frames 5 2>"$WORK/start.err" >/dev/null || true
    first=$(grep -o 'first frame at [0-9]*' "$WORK/start.err" | grep -o '[0-9]*$' || true)
    [ -n "$first" ] && echo $((first - t0))
}
fresh=$(first_frame "$WORK/data-start")
starts=()
for run in $(seq "$RUNS"); do
    ms=$(first_frame "$WORK/data-start")
    [ -n "$ms" ] && starts+=("$ms")
done
if [ ${#starts[@]} -gt 0 ]; then
    median=$(printf '%s\n' "${starts[@]}" | sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}')
    echo "first frame on screen: ${median} ms (median of ${#starts[@]} starts: ${starts[*]}); first start ever: ${fresh:-?} ms"
else
    echo "first frame on screen: not reported"; cat "$WORK/start.err" >&2
fi

# Each scene: CPU while it runs, and the peak memory of the whole run.
printf '%-10s %8s %10s %s\n' scene "cpu %" "peak MB" note
for scene in $SCENES; do
    data="$WORK/data-$scene"
    seconds=$((SETTLE + SAMPLE + 1))
    /usr/bin/time -v -o "$WORK/time.$scene" "$BIN" --data-dir "$data" --size "$SIZE" --scene "$scene" \
        --seconds "$seconds" >/dev/null 2>"$WORK/err.$scene" &
    TPID=$!
    GPID=""
    for _ in $(seq 50); do GPID=$(pgrep -P "$TPID" | head -1 || true); [ -n "$GPID" ] && break; sleep 0.05; done
    sleep "$SETTLE"
    a=$(ticks "$GPID")
    sleep "$SAMPLE"
    b=$(ticks "$GPID")
    wait "$TPID" || true
    cpu=$(awk -v t=$((b - a)) -v s="$SAMPLE" -v hz="$HZ" 'BEGIN{printf "%.1f", t * 100 / (s * hz)}')
    rss=$(awk -F: '/Maximum resident set size/{printf "%.1f", $2 / 1024}' "$WORK/time.$scene")
    note=""
    grep -q "no display" "$WORK/err.$scene" && note="(no window: $(head -1 "$WORK/err.$scene"))"
    printf '%-10s %8s %10s %s\n' "$scene" "$cpu" "$rss" "$note"
done
echo "(CPU in percent of one core over ${SAMPLE} s after ${SETTLE} s; window ${SIZE}; ticks of ${HZ} Hz, so ±$(awk -v s="$SAMPLE" -v hz="$HZ" 'BEGIN{printf "%.1f", 100 / (s * hz)}') %)"
