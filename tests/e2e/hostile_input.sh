#!/usr/bin/env bash
# The game given what no player should give it: every case must end at once with its exit status
# and one line that says what was wrong, or play on as stated.
set -uo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# run NAME EXPECTED_STATUS EXPECTED_FRAGMENT ARGS...: a bounded run of the game, headless.
run() {
    local name="$1" want="$2" fragment="$3"
    shift 3
    local data="$work/data-$name"
    mkdir -p "$data"
    timeout 30 "$bin" --headless --data-dir "$data" "$@" >"$work/$name.out" 2>"$work/$name.err"
    local got=$?
    if [[ "$got" != "$want" ]]; then
        echo "FAIL $name: exit status $got, expected $want"; sed 's/^/    /' "$work/$name.err"; failures=$((failures + 1))
    elif ! grep -qF -- "$fragment" "$work/$name.err"; then
        echo "FAIL $name: no \"$fragment\" on the terminal"; sed 's/^/    /' "$work/$name.err"; failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

mkfifo "$work/pipe"
mkdir "$work/folder"
run script_dev_zero 2 "not a regular file" --script /dev/zero
run script_pipe 2 "not a regular file" --script "$work/pipe"
run script_folder 2 "is a folder" --script "$work/folder"
run level_dev_zero 1 "not a regular file" --level-file /dev/zero
run level_folder 1 "is a folder" --level-file "$work/folder"
printf '%*s' 200000 '' | tr ' ' '[' >"$work/deep.json"
run level_deep 1 "nested more than" --level-file "$work/deep.json"
printf 'wait 1\nwait nan\n' >"$work/nan.txt"
run script_nan 2 "nan.txt:2: wait needs SECONDS" --script "$work/nan.txt"
printf 'settle\nswap 40 0 TOP\n' >"$work/off_board.txt"
run swap_off_board 2 "off_board.txt:2: swap: there is no cell (40, 0)" --level 1 --script "$work/off_board.txt"

# A second copy on the same data folder says so and leaves the first one's files alone.
mkdir -p "$work/data-shared"
flock -n "$work/data-shared/pondara.lock" true || { echo "FAIL: flock is not usable here"; exit 1; }
flock -n "$work/data-shared/pondara.lock" \
    timeout 30 "$bin" --headless --seconds 0.5 --data-dir "$work/data-shared" 2>"$work/second.err"
if [[ $? == 1 ]] && grep -q "already running with the data folder" "$work/second.err" &&
    [[ ! -e "$work/data-shared/cookie.dat" ]]; then
    echo "ok   second_copy"
else
    echo "FAIL second_copy"; cat "$work/second.err"; failures=$((failures + 1))
fi

# A named pipe where the progress file belongs: the game starts, keeps it aside and tells the player.
mkdir -p "$work/data-fifo"
mkfifo "$work/data-fifo/cookie.dat"
run_dump() { timeout 30 "$bin" --headless --seconds 0.5 "$@"; }
if run_dump --data-dir "$work/data-fifo" --dump-state "$work/fifo.json" 2>/dev/null &&
    python3 -c 'import json,sys; n=json.load(open(sys.argv[1]))["notices"]; assert n and "could not be read" in n[0], n' \
        "$work/fifo.json"; then
    echo "ok   progress_pipe"
else
    echo "FAIL progress_pipe"; failures=$((failures + 1))
fi

# A full disk (here: a file size limit of nothing) fails the dump and the screenshot, leaving no file behind.
for what in dump-state screenshot; do
    out="$work/full.$what"
    ( trap '' XFSZ; ulimit -f 0; run_dump --data-dir "$work/data-full" "--$what" "$out" ) 2>"$work/full.err"
    status=$?
    if [[ $status != 0 && ! -e "$out" ]]; then
        echo "ok   full_disk_$what"
    else
        echo "FAIL full_disk_$what: exit status $status, file left: $(ls -l "$out" 2>&1)"; failures=$((failures + 1))
    fi
done

# A data folder that can not be written (below a plain file, which stops root too): the game
# plays and says it can not save.
touch "$work/plain"
cat >"$work/spend.txt" <<SCRIPT
wait 0.5
press StartButton
wait 2
dump $work/unwritable.json
SCRIPT
timeout 30 "$bin" --headless --data-dir "$work/plain/data" --script "$work/spend.txt" 2>"$work/unwritable.err"
if python3 -c 'import json,sys; n=json.load(open(sys.argv[1]))["notices"]; assert any(t.startswith("Progress can not be saved: ") for t in n), n' \
    "$work/unwritable.json"; then
    echo "ok   unwritable_folder"
else
    echo "FAIL unwritable_folder"; cat "$work/unwritable.err"; failures=$((failures + 1))
fi

exit $((failures > 0))
