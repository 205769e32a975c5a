#!/usr/bin/env bash
# Measures the game in a real window under Xvfb (no GPU, SDL's software renderer), the way a
# player's desktop runs it, and prints one table:
#   - CPU (percent of one core, from /proc/<pid>/stat) at rest on the splash, in the aquarium, on
#     the map and in a level, and while a level is played by a script;
#   - time from starting the process to the first picture on screen;
#   - peak memory (VmHWM) of each run.
# Every figure is the median of RUNS runs; the runs are interleaved (each round runs every case
# of every binary once), so a machine that gets busier for a while hurts all columns alike.
# With gweled (a GTK match-3 that redraws only on change) installed, it runs side by side.
#
# usage: scripts/measure-window.sh [BIN ...]      (default: build/release/pondara)
#   Several binaries (say, before and after a change) become several columns of the table.
# environment:
#   RUNS    rounds to take the medians of (default 6)
#   SETTLE  seconds a scene runs before sampling (default 4)
#   SAMPLE  seconds of CPU sampling per case (default 5)
#   SIZE    window size (default 540x960)
#   LEVEL   the level played (default 2)
#   CASES   cases to run (default "splash aquarium map level play"; empty: the first picture
#           only; "emptytank" is the aquarium with no koi: nothing in it moves but the water)
#   GWELED  "no" leaves gweled out even when it is installed
#   SOUND   "off" (default): the game's music and sounds switched off in its settings, and
#           gweled's; "on": both play theirs (into no speaker: SDL's dummy driver, ALSA's null
#           device). Mixing sound costs CPU, so both columns always run the same way.
# Nothing here asserts a number; it reports them.
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS="${RUNS:-6}"
SETTLE="${SETTLE:-4}"
SAMPLE="${SAMPLE:-5}"
SIZE="${SIZE:-540x960}"
LEVEL="${LEVEL:-2}"
CASES="${CASES-splash aquarium map level play}"
SOUND="${SOUND:-off}"
case "$SOUND" in on | off) ;; *) echo "measure-window: SOUND is on or off, not \"$SOUND\"" >&2; exit 2 ;; esac
BINS=("$@")
[ ${#BINS[@]} -gt 0 ] || BINS=(build/release/pondara)

for tool in Xvfb python3; do
    command -v "$tool" >/dev/null || { echo "measure-window: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done
for bin in "${BINS[@]}"; do
    [ -x "$bin" ] || { echo "measure-window: no game binary at $bin (build it first: scripts/build.sh release)" >&2; exit 2; }
done
GWELED_BIN=""
if [ "${GWELED:-}" != "no" ]; then
    GWELED_BIN="$(command -v gweled || true)"
    [ -z "$GWELED_BIN" ] && [ -x /usr/games/gweled ] && GWELED_BIN=/usr/games/gweled
    [ -n "$GWELED_BIN" ] && ! command -v xdotool >/dev/null && GWELED_BIN=""
fi

WORK="$(mktemp -d)"
XPID=""
RUNNING=""
cleanup() {
    [ -n "$RUNNING" ] && kill "$RUNNING" 2>/dev/null || true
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
peak_mb() { awk '/^VmHWM/{printf "%.1f", $2 / 1024}' "/proc/$1/status" 2>/dev/null || echo 0; }
# Results: one line "column case metric value" each, in $WORK/results.
record() { echo "$1 $2 $3 $4" >>"$WORK/results"; }

# A returning player: the aquarium's tutorial is done (its guide would otherwise point at the
# store), the tank holds what the tutorial gives.
PLAYER=(--set-pref TUTORIAL_HOCA=7 --set-pref "SAVEBUYFISH_HOCA=fish1" --seed 7)
# The settings' two switches, as a player sets them.
if [ "$SOUND" = off ]; then
    PLAYER+=(--set-pref music_on=0 --set-pref sound_on=0)
    GWELED_SOUND=false
else
    PLAYER+=(--set-pref music_on=1 --set-pref sound_on=1)
    GWELED_SOUND=true
fi

# ---- the played level: moves found on a headless run of the same level and seed, one at a time
# (the board is the same in a window: the pieces' colours come from the seeded generator only).
play_script() {  # bin → script file for the "play" case
    local bin="$1" out="$WORK/play.txt" moves=0 move
    printf 'wait 3\nsettle\n' >"$out"
    while [ "$moves" -lt 12 ]; do
        { cat "$out"; echo "dump $WORK/board.json"; } >"$WORK/probe.txt"
        rm -f "$WORK/board.json"
        SDL_VIDEODRIVER=dummy "$bin" --headless --data-dir "$WORK/probe-data" "${PLAYER[@]}" --level "$LEVEL" \
            --script "$WORK/probe.txt" >/dev/null 2>&1 || true
        [ -s "$WORK/board.json" ] || break
        python3 - "$WORK/board.json" >"$WORK/move" <<'PY' || break
import json, sys
state = json.load(open(sys.argv[1]))
board = state.get("board", state)
if board.get("state") != "WAITING_USER_SWAP" or board.get("moveLeft", 0) <= 0:
    sys.exit(1)
items, cages = board["items"], board.get("cages")
rows, cols = len(items), len(items[0])
def colour(i, j):
    if 0 <= i < rows and 0 <= j < cols:
        for n in range(1, 7):
            if items[i][j].startswith(f"COOKIE_{n}"):
                return n
    return None
def run_at(i, j):
    c = colour(i, j)
    if c is None:
        return False
    for di, dj in ((0, 1), (1, 0)):
        count = 1
        for s in (1, -1):
            k = 1
            while colour(i + s * di * k, j + s * dj * k) == c:
                count, k = count + 1, k + 1
        if count >= 3:
            return True
    return False
for i in range(rows):
    for j in range(cols):
        for di, dj, name in ((0, 1, "RIGHT"), (1, 0, "BOTTOM")):
            a, b = (i, j), (i + di, j + dj)
            if b[0] >= rows or b[1] >= cols or colour(*a) is None or colour(*b) is None:
                continue
            if cages and (cages[a[0]][a[1]] or cages[b[0]][b[1]]):
                continue
            items[i][j], items[b[0]][b[1]] = items[b[0]][b[1]], items[i][j]
            ok = run_at(*a) or run_at(*b)
            items[i][j], items[b[0]][b[1]] = items[b[0]][b[1]], items[i][j]
            if ok:
                print(i, j, name)
                sys.exit(0)
sys.exit(1)
PY
        move=$(cat "$WORK/move")
        printf 'swap %s\nsettle\nwait 0.3\n' "$move" >>"$out"
        moves=$((moves + 1))
    done
    echo "$out"
}

case_args() {  # case → the game's options
    case "$1" in
        splash) echo "--scene Splash" ;;
        aquarium) echo "--scene MainMenu" ;;
        emptytank) echo "--scene MainMenu --set-pref SAVEBUYFISH_HOCA=" ;;
        map) echo "--scene Map" ;;
        level) echo "--level $LEVEL" ;;
        play) echo "--level $LEVEL --script $PLAY" ;;
    esac
}

# One case of one binary: CPU over SAMPLE seconds after SETTLE, and the peak memory.
measure_game() {  # column bin case
    local column="$1" bin="$2" name="$3" pid a b data="$WORK/data-$RANDOM"
    # shellcheck disable=SC2046  # the options are words on purpose
    "$bin" --data-dir "$data" --size "$SIZE" "${PLAYER[@]}" $(case_args "$name") \
        --seconds $((SETTLE + SAMPLE + 5)) >/dev/null 2>"$WORK/err" &
    pid=$!
    RUNNING=$pid
    sleep "$SETTLE"
    a=$(ticks "$pid")
    sleep "$SAMPLE"
    b=$(ticks "$pid")
    record "$column" "$name" mem "$(peak_mb "$pid")"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    RUNNING=""
    rm -rf "$data"
    record "$column" "$name" cpu "$(awk -v t=$((b - a)) -v s="$SAMPLE" -v hz="$HZ" 'BEGIN{printf "%.2f", t * 100 / (s * hz)}')"
}

# Process start to the first picture shown (the game reports the wall clock of its first frame).
first_picture_game() {  # column bin
    local t0 first data="$WORK/data-start"
    t0=$(now_ms)
    PONDARA_REPORT_FIRST_FRAME=1 "$2" --data-dir "$data" --size "$SIZE" "${PLAYER[@]}" --frames 5 \
        2>"$WORK/start.err" >/dev/null || true
    first=$(grep -o 'first frame at [0-9]*' "$WORK/start.err" | grep -o '[0-9]*$' || true)
    [ -n "$first" ] && record "$1" start ms $((first - t0))
    return 0
}

# gweled: at rest on its board, and played by clicking pairs of neighbouring gems twice a second.
gweled_window() {  # pid → window id, once it is mapped
    local w=""
    for _ in $(seq 400); do
        w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tail -1 || true)
        [ -n "$w" ] && break
        sleep 0.005
    done
    echo "$w"
}
measure_gweled() {  # case (start, level or play)
    local pid a b t0 t1 w home="$WORK/gweled-home"
    # Its sound as the game's (no sound card here: ALSA's null device), no saved game.
    rm -rf "$home"
    mkdir -p "$home/.config"
    printf '[General]\ntile_size=48\nmusic_on=%s\nsounds_on=%s\n' "$GWELED_SOUND" "$GWELED_SOUND" >"$home/.config/gweled.conf"
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$home/.asoundrc"
    t0=$(now_ms)
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$GWELED_BIN" >/dev/null 2>&1 &
    pid=$!
    RUNNING=$pid
    w=$(gweled_window "$pid")
    t1=$(now_ms)
    if [ "$1" = start ]; then
        [ -n "$w" ] && record gweled start ms $((t1 - t0))
    elif [ -n "$w" ]; then
        # Its welcome page: "Normal" starts a game on an 8 x 8 board of 48 px gems under the menu bar.
        sleep 1
        xdotool mousemove --window "$w" 50 178 click 1
        sleep "$SETTLE"
        a=$(ticks "$pid")
        if [ "$1" = play ] && [ -n "$w" ]; then
            local cell=48 top=27 end=$(($(date +%s%3N) + SAMPLE * 1000)) x y
            while [ "$(date +%s%3N)" -lt "$end" ]; do
                x=$((RANDOM % 7)) y=$((RANDOM % 8))
                xdotool mousemove --window "$w" $((x * cell + cell / 2)) $((top + y * cell + cell / 2)) click 1
                xdotool mousemove --window "$w" $(((x + 1) * cell + cell / 2)) $((top + y * cell + cell / 2)) click 1
                sleep 0.5
            done
            b=$(ticks "$pid")
        else
            sleep "$SAMPLE"
            b=$(ticks "$pid")
        fi
        record gweled "$1" mem "$(peak_mb "$pid")"
        record gweled "$1" cpu "$(awk -v t=$((b - a)) -v s="$SAMPLE" -v hz="$HZ" 'BEGIN{printf "%.2f", t * 100 / (s * hz)}')"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    RUNNING=""
}

columns=()
for k in "${!BINS[@]}"; do columns+=("$k"); done
PLAY=""
[[ " $CASES " == *" play "* ]] && PLAY=$(play_script "${BINS[0]}")
[ -n "$PLAY" ] && echo "played by script: $(grep -c '^swap' "$PLAY") moves on level $LEVEL" >&2

for run in $(seq "$RUNS"); do
    echo "round $run of $RUNS" >&2
    for k in "${columns[@]}"; do first_picture_game "$k" "${BINS[$k]}"; done
    [ -n "$GWELED_BIN" ] && measure_gweled start
    for name in $CASES; do
        for k in "${columns[@]}"; do measure_game "$k" "${BINS[$k]}" "$name"; done
        if [ -n "$GWELED_BIN" ] && { [ "$name" = level ] || [ "$name" = play ]; }; then measure_gweled "$name"; fi
    done
done

# ---- the table: medians
median() {  # column case metric
    awk -v c="$1" -v n="$2" -v m="$3" '$1 == c && $2 == n && $3 == m {print $4}' "$WORK/results" | sort -g |
        awk '{a[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR + 1) / 2]; else printf "%.2f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}
heads=()
for k in "${columns[@]}"; do heads+=("${BINS[$k]}"); done
all=("${columns[@]}")
if [ -n "$GWELED_BIN" ]; then
    all+=(gweled)
    heads+=(gweled)
fi
label() {
    case "$1" in
        splash) echo "CPU % at rest: splash" ;;
        aquarium) echo "CPU % at rest: aquarium (its koi swimming)" ;;
        emptytank) echo "CPU % at rest: aquarium, nothing bought" ;;
        map) echo "CPU % at rest: map" ;;
        level) echo "CPU % at rest: level" ;;
        play) echo "CPU % playing a level" ;;
    esac
}
row() {  # label cells...
    local text="| $1 |"
    shift
    for cell in "$@"; do text+=" $cell |"; done
    echo "$text"
}
echo
row "" "${heads[@]}"
row "---" "${heads[@]/*/---}"
for name in $CASES; do
    cells=()
    for c in "${all[@]}"; do
        if [ "$c" = gweled ] && [ "$name" != level ] && [ "$name" != play ]; then cells+=("–"); else cells+=("$(median "$c" "$name" cpu)"); fi
    done
    row "$(label "$name")" "${cells[@]}"
done
cells=()
for c in "${all[@]}"; do cells+=("$(median "$c" start ms)"); done
row "first picture, ms" "${cells[@]}"
for name in $CASES; do
    [ "$name" = play ] || [ "$name" = level ] || continue
    cells=()
    for c in "${all[@]}"; do cells+=("$(median "$c" "$name" mem)"); done
    row "peak memory, MB ($name)" "${cells[@]}"
done
echo
echo "(medians of $RUNS interleaved rounds; window $SIZE under Xvfb; CPU over $SAMPLE s after $SETTLE s, ticks of $HZ Hz," \
    "so ±$(awk -v s="$SAMPLE" -v hz="$HZ" 'BEGIN{printf "%.1f", 100 / (s * hz)}') % per run; level $LEVEL;" \
    "sound $SOUND in both; gweled at rest = its board at start, playing = two clicks on neighbouring gems every 0.5 s)"
