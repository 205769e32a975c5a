#!/usr/bin/env bash
# The screenshot sheet: every scene and popup there is, headless, at a tall phone's 540 × 960 and a
# desktop's 1280 × 720, into OUTDIR/<name>_<size>.png, and all of them on one contact sheet
# (OUTDIR/sheet.png) so that a look at the whole game is one picture.
# Usage: take.sh [BIN] [OUTDIR]   (defaults: build/release/pondara, docs/screenshots/sheet)
# A new scene or popup is one more `shot` line below: a name, the game's options, the script
# (commands separated by ';', as in --script files) that brings it on screen, and optionally the
# highest opened level of the player (a progress file with the levels below it won); the picture
# is taken when the script ends. Level shots for the level docs: level_shots.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="${1:-$root/build/release/pondara}"
out="${2:-$root/docs/screenshots/sheet}"
fixtures="$root/tests/fixtures/board"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
sizes=(540x960 1280x720)
names=()
failed=0

shot() {
  local name="$1" options="$2" script="$3" opened="${4:-}" size
  names+=("$name")
  for size in "${sizes[@]}"; do
    local dir="$work/$name-$size"
    mkdir -p "$dir"
    if [ -n "$opened" ]; then mkdir -p "$dir/data"; python3 "$here/progress_file.py" "$dir/data" "$opened"; fi
    { tr ';' '\n' <<<"$script"; echo "screenshot $out/${name}_$size.png"; } | sed 's/^ *//' > "$dir/script.txt"
    # shellcheck disable=SC2086  # the options are words on purpose
    if ! "$bin" --headless --size "$size" --seed 3 --now "2026-03-05 17:04:09" --data-dir "$dir/data" $options \
        --script "$dir/script.txt" >"$dir/log.txt" 2>&1; then
      echo "take.sh: $name at $size failed:"; tail -3 "$dir/log.txt"; failed=1
    fi
  done
}

done_tutorial="--set-pref TUTORIAL_HOCA=7"
full_tank="$done_tutorial --set-pref SAVEBUYFISH_HOCA=fish1|fish2|fish3|fish4|fish5|fish6"
full_tank="$full_tank --set-pref SAVEBUYRONG_HOCA=rong1|rong2|rong3 --set-pref SAVEBUYOC_HOCA=oc1|oc4"

# ---- scenes and popups, in the order a player meets them
shot splash            ""                                  "wait 1.5"
shot loading_cover     ""                                  "wait 1; press StartButton; wait 0.3"
shot aquarium_tutorial "--scene MainMenu"                  "wait 1.5"
shot aquarium          "--scene MainMenu $full_tank"       "wait 6"
shot aquarium_store    "--scene MainMenu $done_tutorial"   "wait 1; press StoreButton; wait 1"
shot aquarium_seaweed  "--scene MainMenu $done_tutorial"   "wait 1; press StoreButton; wait 0.5; press TabSeaweed; wait 0.5"
shot map               "--scene Map"                       "wait 1.5"
shot daily_gift        "--scene Map"                       "wait 1.5; press DailyGiftButton; wait 1"
shot lucky_wheel       "--scene Map"                       "wait 1.5; press SpinWheelButton; wait 1"
shot coin_shop         "--scene Map"                       "wait 1.5; press CoinButton; wait 1"
shot level_10_tutorial "--scene Map"                       "wait 1.5; press Level10Button; wait 1.5" 10
shot level_1_target    "--level 1"                         "wait 0.8"
shot level_1           "--level 1"                         "wait 3.5"
shot level_4_striped   "--level 4"                         "wait 3.5"
shot level_20          "--level 20"                        "wait 3.5"
shot specials          "--level-file $fixtures/all_specials.json" "wait 3.5"
shot column_blast      "--level-file $fixtures/column_blast.json"  "wait 3.5; swap 3 2 BOTTOM; wait 0.15"
shot completed         "--level-file $fixtures/win_moves_left.json" "wait 3.5; swap 3 2 TOP; wait 2.4"
shot win               "--level-file $fixtures/win_last_move.json"  "wait 3.5; swap 3 2 TOP; wait 7.5; press CloseAdButton; wait 1"
shot lose              "--level-file $fixtures/one_move.json"       "wait 3.5; swap 3 2 TOP; wait 7.5; press CloseAdButton; wait 1"
# (a player with no boosters left: the button opens its packages; 600 coins for the big one are
# more than the 500 there are, so the coin shop follows)
shot booster_popup     "--level 8"                         "wait 3.5; press SingleBooster; wait 1" 1
shot level_shop        "--level 19"                        "wait 3.5; press RainbowBooster; wait 1; press BuyButton2; wait 1" 1

# ---- the contact sheet: each shot at both sizes side by side, three shots a row
tiles=()
for name in "${names[@]}"; do
  for size in "${sizes[@]}"; do
    if [ -f "$out/${name}_$size.png" ]; then tiles+=(-label "$name $size" "$out/${name}_$size.png"); fi
  done
done
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf  # fonts-dejavu-core, as the game's text
montage "${tiles[@]}" -tile 6x -geometry 270x270+6+6 -font "$font" -pointsize 14 -background '#1b2a3a' -fill white \
  "$out/sheet.png"
echo "take.sh: ${#names[@]} shots at ${sizes[*]} in $out, contact sheet $out/sheet.png"
exit $failed
