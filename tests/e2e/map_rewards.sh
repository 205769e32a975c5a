#!/usr/bin/env bash
# The map and its rewards, headless from a fresh start: the map opens on page 1 with level 1
# current; after level 10 is won it opens on page 2 with the clouds cleared up to it; the daily
# gift pays 10 coins at once and 20 only a day later; a lucky-wheel turn pays its sector; the
# aquarium's coin button opens the shop and a confirmed pack adds its coins to cookie.dat.
set -euo pipefail
bin="$1"
tools="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() { "$bin" --headless --seed 7 "$@" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; exit 1; }; }

# ---- a new player's map, the gift's first day and a lucky-wheel turn
cat > "$work/first.txt" <<SCRIPT
wait 1
dump $work/new.json
press DailyGiftButton
wait 1
press Day1Button
wait 0.5
press Day2Button
wait 0.5
dump $work/gift1.json
press CloseButton
wait 1
press SpinWheelButton
wait 1
press TurnButton
wait 7.5
dump $work/turn.json
SCRIPT
run --data-dir "$work/player" --scene Map --now "2026-03-05 17:04:09" --script "$work/first.txt"

# ---- the same player a minute short of a day later, then a day later
printf 'wait 1\npress DailyGiftButton\nwait 1\npress Day2Button\nwait 0.5\ndump %s\n' "$work/early.json" > "$work/early.txt"
run --data-dir "$work/player" --scene Map --now "2026-03-06 17:03:30" --script "$work/early.txt"
printf 'wait 1\npress DailyGiftButton\nwait 1\npress Day2Button\nwait 0.5\ndump %s\n' "$work/day2.json" > "$work/day2.txt"
run --data-dir "$work/player" --scene Map --now "2026-03-06 17:05:00" --script "$work/day2.txt"

# ---- a player who has won level 10
mkdir -p "$work/winner"
python3 "$tools/progress_file.py" "$work/winner" 11
printf 'wait 1\ndump %s\n' "$work/page2.json" > "$work/page2.txt"
run --data-dir "$work/winner" --scene Map --script "$work/page2.txt"

# ---- the coin shop from the aquarium
cat > "$work/shop.txt" <<SCRIPT
wait 1
dump $work/shop_before.json
press CoinButton
wait 1
press BuyPack3Button
wait 0.5
press StoreConfirmButton
wait 0.5
dump $work/shop_after.json
SCRIPT
run --data-dir "$work/buyer" --scene MainMenu --set-pref TUTORIAL_HOCA=7 --script "$work/shop.txt"

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
load = lambda name: json.load(open(f"{work}/{name}.json"))
has = lambda dump, name: any(o == name or o.endswith("/" + name) for o in dump["objects"])

new = load("new")
assert new["scene"] == "Map" and new["rewards"]["mapPage"] == 0 and new["rewards"]["cloudsCleared"] == 1, new["rewards"]
assert new["progress"]["opened_level"] == 1 and has(new, "Person") and has(new, "Level1Button")
assert not has(new, "Level11Button"), "the second page's buttons wait for their block"
start = new["progress"]["player_coin"]
g1 = load("gift1")
assert g1["progress"]["player_coin"] == start + 10, (start, g1["progress"]["player_coin"])
assert g1["rewards"]["CheckDaNhanGiftDay"] == 1 and g1["rewards"]["DateDaily"].startswith("2026-03-05 17:04:")
print("new player: page 1, level 1 current; the gift pays 10 at once: ok")

turn = load("turn")
r = turn["rewards"]
prizes = {0: 100, 30: 10, 60: 30, 90: 70, 120: 10, 150: 20, 180: 90, 210: 10, 240: 30, 270: 50, 300: 10, 330: 20}
sector = round(-r["luckyAngle"]) % 360
assert r["luckyPrize"] == prizes[sector], r
assert turn["progress"]["player_coin"] == start + 10 + prizes[sector], (turn["progress"]["player_coin"], r)
assert r["NumberTurnSpin"] == 1, r
print(f"a lucky turn stopped on sector {sector} and paid {prizes[sector]}: ok")

early, day2 = load("early"), load("day2")
assert early["progress"]["player_coin"] == turn["progress"]["player_coin"], "day 2 waits for 24 hours"
assert day2["progress"]["player_coin"] == turn["progress"]["player_coin"] + 20, day2["progress"]["player_coin"]
print("the gift pays 20 only 24 hours later: ok")

p2 = load("page2")
assert p2["rewards"]["mapPage"] == 1 and p2["rewards"]["cloudsCleared"] == 2, p2["rewards"]
assert has(p2, "Level11Button") and has(p2, "Level20Button")
print("after level 10: page 2, clouds cleared up to it: ok")

before, after = load("shop_before"), load("shop_after")
assert has(after, "ShopPopupMap(Clone)") and not has(after, "StorePurchaseDialog")
assert after["progress"]["player_coin"] == before["progress"]["player_coin"] + 436, after["progress"]["player_coin"]
print("aquarium coin button → shop → 436 coins confirmed: ok")
PY

# The coins are in the file itself, not only in memory.
python3 - "$work/buyer/cookie.dat" "$work/shop_before.json" <<'PY'
import json, sys
raw = open(sys.argv[1], "rb").read()
start = raw.index(b"{")
record = json.loads(raw[start:raw.rindex(b"}") + 1])
before = json.load(open(sys.argv[2]))["progress"]["player_coin"]
assert record["player_coin"] == before + 436, record["player_coin"]
print("cookie.dat holds the bought coins: ok")
PY
