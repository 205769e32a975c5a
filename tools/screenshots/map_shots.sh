#!/usr/bin/env bash
# Headless screenshots of the map and its rewards for docs/screenshots: the map on pages 1 and 2,
# a page sliding in under its clouds, the daily gift, both wheels mid-turn, the coin shop and the
# stand-in store's question. Usage: map_shots.sh BIN OUTDIR
set -euo pipefail
bin="$1"; out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
cat > "$work/new.txt" <<SCRIPT
wait 1.5
screenshot $out/map_page_1.png
drag 0.9 0.5 0.42 0.5 0.4
screenshot $out/map_clouds.png
wait 1.5
press DailyGiftButton
wait 1
screenshot $out/daily_gift.png
press CloseButton
wait 1
press SpinWheelButton
wait 1
press TurnButton
wait 2
screenshot $out/lucky_wheel.png
wait 6
press ClaimLuckyButton
wait 0.5
press BonusWheelButton
wait 0.8
press SpinButton
wait 3
screenshot $out/reward_wheel.png
wait 8
press ClaimSpinButton
press CloseSpinsButton
wait 0.5
press CloseButton
wait 1
press CoinButton
wait 1
screenshot $out/coin_shop.png
press BuyPack3Button
wait 0.8
screenshot $out/store_confirm.png
SCRIPT
"$bin" --headless --seed 3 --now "2026-03-05 17:04:09" --data-dir "$work/new" --scene Map --script "$work/new.txt" >/dev/null 2>&1
mkdir -p "$work/winner"
python3 "$here/progress_file.py" "$work/winner" 11
printf 'wait 1.5\nscreenshot %s\n' "$out/map_page_2.png" > "$work/page2.txt"
"$bin" --headless --data-dir "$work/winner" --scene Map --script "$work/page2.txt" >/dev/null 2>&1
