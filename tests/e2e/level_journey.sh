#!/usr/bin/env bash
# A player's road through the level popups, headless, through the game binary:
# - a new player's level 1 from the map: its three tutorial pictures, each taught swap the only
#   one the board takes, the level won; NEXT leads to the map, which opens level 2's start popup,
#   and its PLAY starts level 2;
# - level 7 as the highest opened level: the hammer and the arrow over it, the hammer on a fish
#   destroys it, and cookie.dat keeps one hammer less;
# - a lost level: too few coins for five more moves opens the level's coin shop; a coin pack
#   bought there pays for them and the level goes on with five moves.
set -euo pipefail
bin="$1"
fixtures="$2"
tools="$3"
work="${E2E_WORK:-$(mktemp -d)}"
[ -n "${E2E_WORK:-}" ] || trap 'rm -rf "$work"' EXIT

# A progress file: OPENED, COINS and the hammers owned.
progress() {
  python3 - "$tools" "$1" "$2" "$3" "$4" <<'PY'
import json, os, sys
sys.path.insert(0, sys.argv[1])
from progress_file import wrap
folder, opened, coins, hammers = sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
record = {'player_coin': coins, 'opened_level': opened, 'single_breaker': hammers, 'row_breaker': 0,
          'column_breaker': 0, 'rainbow_breaker': 0, 'oven_breaker': 0, 'begin_five_moves': 0,
          'begin_rainbow': 0, 'begin_bomb_breaker': 0,
          'level_statistics': [{'level_number': k, 'level_score': 1000, 'level_star': 3} for k in range(1, opened)]}
os.makedirs(folder, exist_ok=True)
open(os.path.join(folder, 'cookie.dat'), 'wb').write(wrap(json.dumps(record).encode()))
PY
}

# ---- level 1 from the map, through its tutorial, won; NEXT; level 2
{
  cat <<SCRIPT
wait 1.5
press Level1Button
wait 1
press Canvas/LevelPopup(Clone)/PlayButton
wait 5
dump $work/t1_step1.json
touch Tutorial Controller/Level 1 Step 1/NextButton
wait 0.5
dump $work/t1_step2.json
swap 3 3 RIGHT
wait 1
dump $work/t1_refused.json
swap 0 5 BOTTOM
settle
wait 0.5
dump $work/t1_step3.json
SCRIPT
  for _ in $(seq 14); do printf 'match\nsettle\n'; done
  cat <<SCRIPT
wait 2
dump $work/t1_won.json
press NextButton
wait 2.5
dump $work/t1_map.json
press Canvas/LevelPopup(Clone)/PlayButton
wait 5
dump $work/t1_level2.json
SCRIPT
} > "$work/tutorial.txt"
# (No interstitial comes between the win popup and its NEXT: ads_off.)
"$bin" --headless --seed 5 --scene Map --data-dir "$work/new" --set-pref ads_off=1 --script "$work/tutorial.txt"

# ---- level 7's hammer
progress "$work/hammer" 7 500 2
cat > "$work/hammer.txt" <<SCRIPT
wait 1.5
press Level7Button
wait 1
press Canvas/LevelPopup(Clone)/PlayButton
wait 5
dump $work/h_step1.json
press SingleBooster
wait 0.5
dump $work/h_step2.json
touch Board/Node 27/Item
settle
wait 0.5
dump $work/h_after.json
SCRIPT
"$bin" --headless --seed 5 --scene Map --data-dir "$work/hammer" --script "$work/hammer.txt"

# ---- a lost level kept going with five more moves, paid with a coin pack bought in the level
progress "$work/keep" 1 40 0
cat > "$work/keep.txt" <<SCRIPT
settle
swap 3 2 TOP
settle
wait 1
dump $work/k_lost.json
press KeepButton
wait 1
dump $work/k_shop.json
press BuyPack1Button
wait 0.5
press StoreConfirmButton
wait 0.5
dump $work/k_bought.json
press Canvas/ShopPopupPlay(Clone)/CloseButton
wait 1
press KeepButton
wait 1
dump $work/k_kept.json
SCRIPT
"$bin" --headless --seed 5 --data-dir "$work/keep" --set-pref ads_off=1 --level 1 \
    --level-file "$fixtures/board/one_move.json" --script "$work/keep.txt"

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
load = lambda name: json.load(open(f"{work}/{name}.json"))
has = lambda dump, name: any(o == name or o.endswith("/" + name) for o in dump["objects"])
def saved(folder):
    raw = open(f"{work}/{folder}/cookie.dat", "rb").read()
    return json.loads(raw[raw.index(b"{"):raw.rindex(b"}") + 1])
def masks(dump, picture):
    return {int(o.rsplit(" ", 1)[1]) for o in dump["objects"] if f"/{picture}/Mask " in o}

s1 = load("t1_step1")
assert s1["scene"] == "Play" and has(s1, "Level 1 Step 1") and has(s1, "Level 1 Step 1/NextButton"), s1["scene"]
s2 = load("t1_step2")
assert has(s2, "Level 1 Step 2") and not has(s2, "Level 1 Step 1"), "NEXT replaces the first picture"
cells = s2["board"]["rows"] * s2["board"]["columns"]
assert masks(s2, "Level 1 Step 2") == set(range(cells)) - {5, 14}, "the picture leaves open the swap (0,5)-(1,5)"
assert has(s2, "Level 1 Step 2/Arrow")
refused = load("t1_refused")
assert refused["board"]["moveLeft"] == s2["board"]["moveLeft"], "a swap the picture does not point at is refused"
s3 = load("t1_step3")
assert s3["board"]["moveLeft"] == s2["board"]["moveLeft"] - 1, "the taught swap is taken"
assert has(s3, "Level 1 Step 3") and not has(s3, "Level 1 Step 2"), "after the first move, the third picture"
won = load("t1_won")
assert has(won, "WinPopup(Clone)"), [o for o in won["objects"] if "Popup" in o]
assert won["progress"]["opened_level"] == 2, won["progress"]
on_map = load("t1_map")
assert on_map["scene"] == "Map" and has(on_map, "LevelPopup(Clone)"), on_map["scene"]
lvl2 = load("t1_level2")
assert lvl2["scene"] == "Play" and lvl2["hud"]["level"] == "Level 2", lvl2.get("hud")
assert has(lvl2, "Level 2 Step 1"), "level 2 is the highest opened: its tutorial runs"
print("level 1: three pictures, the taught swap alone, won; NEXT → level 2's start popup → level 2: ok")

h1 = load("h_step1")
assert has(h1, "SingleBooster") and has(h1, "Level 7 Step 1/Arrow"), "the hammer and the arrow over it"
h2 = load("h_step2")
assert has(h2, "Level 7 Step 2") and not has(h2, "Level 7 Step 1") and h2["board"]["state"] == "WAITING_USER_SWAP"
after = load("h_after")
assert after["board"]["moveLeft"] == h1["board"]["moveLeft"], "the hammer spends no move"
assert not has(after, "Level 7 Step 2") and not has(after, "Tutorial Controller"), "using it ends the tutorial"
assert h1["progress"]["single_breaker"] == 2 and saved("hammer")["single_breaker"] == 1, saved("hammer")
assert after["board"]["score"] > h1["board"]["score"], "the touched fish was destroyed and scored"
print("level 7: hammer and arrow, the fish hit, one hammer less in cookie.dat: ok")

lost, shop, bought, kept = load("k_lost"), load("k_shop"), load("k_bought"), load("k_kept")
assert has(lost, "LosePopup(Clone)") and lost["board"]["moveLeft"] == 0
assert has(shop, "ShopPopupPlay(Clone)") and has(shop, "LosePopup(Clone)"), "too few coins: the shop opens"
for k in range(1, 6):
    assert has(shop, f"ShopPopupPlay(Clone)/Pack{k}/BuyPack{k}Button"), k
assert shop["progress"]["player_coin"] == 40 and shop["board"]["moveLeft"] == 0
assert bought["progress"]["player_coin"] == 160, bought["progress"]["player_coin"]
assert kept["board"]["moveLeft"] == 5 and kept["board"]["state"] == "WAITING_USER_SWAP", kept["board"]
assert not has(kept, "LosePopup(Clone)")
price = 160 - kept["progress"]["player_coin"]
assert price > 0 and saved("keep")["player_coin"] == 160 - price, saved("keep")
print("lost level: the coin shop in the level, a pack bought, five more moves for coins: ok")
PY
