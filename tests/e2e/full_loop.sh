#!/usr/bin/env bash
# A level from start to finish, headless: splash → aquarium → map → level; a won level saves its
# stars and opens the next one, its NEXT button leads to the map, which opens the next level's
# start popup; a lost level's RETRY does the same for that level.
set -euo pipefail
bin="$1"
fixtures="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# ---- the road into a level, through every scene
cat > "$work/road.txt" <<SCRIPT
wait 0.5
press StartButton
wait 2
press PlayButton
wait 2
dump $work/map.json
press Level1Button
wait 1
dump $work/level_popup.json
press Canvas/LevelPopup(Clone)/PlayButton
wait 2.5
dump $work/play.json
SCRIPT
"$bin" --headless --seed 5 --data-dir "$work/road" --set-pref TUTORIAL_HOCA=7 --script "$work/road.txt"

# ---- a level won by its only move: the blue fish at (3, 2) goes up into the line of two
cat > "$work/win.txt" <<SCRIPT
settle
swap 3 2 TOP
settle
wait 1
dump $work/won.json
press NextButton
wait 2.5
dump $work/after_win.json
press Canvas/LevelPopup(Clone)/PlayButton
wait 2.5
dump $work/next_level.json
SCRIPT
"$bin" --headless --seed 5 --data-dir "$work/player" --level 1 --level-file "$fixtures/board/win_last_move.json" \
    --script "$work/win.txt"
# The same player's map, started afresh: it is read from the saved progress.
"$bin" --headless --seconds 1 --scene Map --data-dir "$work/player" --dump-state "$work/map_again.json"

# ---- a level lost: one move that can not catch fifty blue fish
cat > "$work/lose.txt" <<SCRIPT
settle
swap 3 2 TOP
settle
wait 1
dump $work/lost.json
press RetryButton
wait 2.5
dump $work/retry.json
press Canvas/LevelPopup(Clone)/PlayButton
wait 2.5
settle
dump $work/retry_settled.json
SCRIPT
"$bin" --headless --seed 5 --data-dir "$work/loser" --level 1 --level-file "$fixtures/board/one_move.json" \
    --script "$work/lose.txt"

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
load = lambda name: json.load(open(f"{work}/{name}.json"))
has = lambda dump, name: any(o == name or o.endswith("/" + name) for o in dump["objects"])

m = load("map")
assert m["scene"] == "Map", m["scene"]
for name in ("Level1Button", "Level10Button", "HomeButton", "DailyGiftButton", "SpinWheelButton", "CoinButton"):
    assert has(m, name), name
lp = load("level_popup")
assert lp["scene"] == "Map" and has(lp, "LevelPopup(Clone)/PlayButton"), [o for o in lp["objects"] if "Popup" in o]
p = load("play")
assert p["scene"] == "Play", p["scene"]
assert has(p, "Board"), "no board in the level scene"
print("splash → main menu → map → level: ok")

won = load("won")
assert won["scene"] == "Play"
assert has(won, "WinPopup(Clone)"), [o for o in won["objects"] if "Popup" in o]
assert has(won, "WinPopup(Clone)/NextButton") and has(won, "WinPopup(Clone)/MapButton")
prog = won["progress"]
assert prog["opened_level"] == 2, prog
stats = {s["level_number"]: s for s in prog["level_statistics"]}
assert 1 in stats and stats[1]["level_star"] >= 1 and stats[1]["level_score"] > 0, prog
after = load("after_win")
assert after["scene"] == "Map", after["scene"]
assert has(after, "LevelPopup(Clone)"), "the map opens the next level's start popup by itself"
nxt = load("next_level")
assert nxt["scene"] == "Play" and has(nxt, "Board"), nxt["scene"]
assert nxt["hud"]["level"] == "Level 2", nxt.get("hud")
again = load("map_again")
assert again["progress"]["opened_level"] == 2 and again["progress"]["level_statistics"] == prog["level_statistics"]
assert has(again, "Level1Button/Star1") and not has(again, "Level3Button/Star1"), "stars under passed levels only"
print("win → progress saved, next level opened → NEXT → level 2: ok")

lost = load("lost")
assert has(lost, "LosePopup(Clone)") and not has(lost, "WinPopup(Clone)")
assert has(lost, "LosePopup(Clone)/RetryButton") and has(lost, "LosePopup(Clone)/MapButton")
assert lost["progress"]["opened_level"] == 1 and lost["progress"]["level_statistics"] == [], lost["progress"]
retry = load("retry")
assert retry["scene"] == "Map" and has(retry, "LevelPopup(Clone)"), retry["scene"]
settled = load("retry_settled")
assert settled["scene"] == "Play" and settled["hud"]["level"] == "Level 1", settled.get("hud")
print("lose → RETRY → its start popup → the same level again: ok")
PY
