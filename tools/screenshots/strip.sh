#!/usr/bin/env bash
# A strip of frames of one move: a fixture level at 540 × 960, the swap, then a picture every
# STEP seconds, each cut to the board and labelled with its time after the swap, side by side.
# Usage: strip.sh BIN OUT.png LEVEL_FILE "I J DIRECTION" [FRAMES] [STEP]
# e.g.   strip.sh build/release/pondara /tmp/match.png \
#            tests/fixtures/board/three.json "3 2 TOP"
# The same script shoots any build of the game, so an older commit's look can stand beside
# today's (build it in a scratch worktree and pass its binary).
set -euo pipefail
bin="$1" out="$2" level="$3" swap="$4" frames="${5:-8}" step="${6:-0.05}"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
{
  echo "wait 3.5"
  echo "swap $swap"
  for k in $(seq 1 "$frames"); do echo "wait $step"; echo "screenshot $work/frame_$k.png"; done
} > "$work/script.txt"
"$bin" --headless --size 540x960 --seed 3 --data-dir "$work/data" \
  --level-file "$level" --script "$work/script.txt" > "$work/log.txt" 2>&1 || { tail -5 "$work/log.txt"; exit 1; }
tiles=()
for k in $(seq 1 "$frames"); do
  ms=$(awk -v k="$k" -v s="$step" 'BEGIN { printf "%d", k * s * 1000 + 0.5 }')
  # The board and a little round it (the board's centre stands 56 px below the middle).
  convert "$work/frame_$k.png" -crop 420x540+60+266 +repage -resize 270x "$work/tile_$k.png"
  tiles+=(-label "+$ms ms" "$work/tile_$k.png")
done
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
montage "${tiles[@]}" -tile "${frames}x1" -geometry +3+3 -font "$font" -pointsize 14 -background '#1b2a3a' \
  -fill white -depth 8 "$out"
echo "strip.sh: $frames frames in $out"
