#!/usr/bin/env bash
# Rewarded videos from a fresh start, headless: a won level's doubled coins once the video ran to
# the end, nothing when it was closed early; a lost level's two more moves for a video.
set -euo pipefail
bin="$1"
fixtures="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
short=(--set-pref ads_interstitial_close_seconds=1 --set-pref ads_rewarded_seconds=3)

play() {  # play NAME FIXTURE VIDEO_BUTTON WAIT CLOSE_BUTTON
  cat > "$work/$1.txt" <<SCRIPT
settle
swap 3 2 TOP
settle
wait 1.5
press CloseAdButton
wait 0.5
dump $work/$1_before.json
press $3
wait $4
press $5
wait 1
dump $work/$1_after.json
SCRIPT
  "$bin" --headless --seed 5 --data-dir "$work/$1" --level 1 --level-file "$fixtures/board/$2.json" "${short[@]}" \
    --script "$work/$1.txt" 2>/dev/null
}
play win_watched win_last_move X2Button 3.5 ClaimRewardButton
play win_closed win_last_move X2Button 1 CloseAdButton
play lose_watched one_move VideoButton 3.5 ClaimRewardButton

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
load = lambda name: json.load(open(f"{work}/{name}.json"))
coins = lambda d: d["progress"]["player_coin"]
won, doubled = load("win_watched_before"), load("win_watched_after")
level_coins = coins(won) - 500
assert level_coins > 0, coins(won)
assert coins(doubled) == coins(won) + level_coins, (coins(won), coins(doubled))
closed = load("win_closed_after")
assert coins(closed) == coins(load("win_closed_before")), coins(closed)
lost, again = load("lose_watched_before"), load("lose_watched_after")
assert "Canvas/LosePopup(Clone)" in lost["objects"], [o for o in lost["objects"] if "Popup" in o]
assert not any("LosePopup(Clone)" in o for o in again["objects"]), "the lose popup closes"
assert again["board"]["moveLeft"] == 2 and again["board"]["state"] == "WAITING_USER_SWAP", again["board"]
assert coins(again) == coins(lost)
print("rewarded videos: ok")
PY
