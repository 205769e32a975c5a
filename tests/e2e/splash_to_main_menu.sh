#!/usr/bin/env bash
# The start button of the splash scene leads to the aquarium; the splash itself draws a picture.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/press.txt" <<'SCRIPT'
wait 0.5
press StartButton
wait 2
SCRIPT
"$bin" --headless --data-dir "$work/data" --script "$work/press.txt" --dump-state "$work/after.json"
"$bin" --headless --seconds 3 --data-dir "$work/data" --screenshot "$work/splash.png" --dump-state "$work/splash.json"
python3 - "$work" <<'PY'
import json, struct, sys, zlib
work = sys.argv[1]
after = json.load(open(f"{work}/after.json"))
assert after["scene"] == "MainMenu", after["scene"]
splash = json.load(open(f"{work}/splash.json"))
assert splash["scene"] == "Splash"
assert abs(splash["time"] - 3.0) < 1e-9, splash["time"]
assert "Canvas/StartButton" in splash["objects"], splash["objects"]
assert splash["prefs"].get("music_on") == 1 and splash["prefs"].get("sound_on") == 1, splash["prefs"]
assert splash["progress"]["opened_level"] == 1, splash["progress"]
png = open(f"{work}/splash.png", "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n"
width, height = struct.unpack(">II", png[16:24])
assert (width, height) == (720, 1280), (width, height)
print("splash and start button: ok")
PY
# A bad script line stops the run with status 2 before anything starts.
printf 'wait 1\ntap 3 0.5\n' > "$work/bad.txt"
set +e
"$bin" --headless --data-dir "$work/data" --script "$work/bad.txt" 2> "$work/err.txt"
status=$?
set -e
[ "$status" -eq 2 ] || { echo "expected exit status 2, got $status"; exit 1; }
grep -q "bad.txt:2: tap needs X Y" "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
echo "bad script: ok"
