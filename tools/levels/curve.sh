#!/usr/bin/env bash
# The record of the difficulty curve: plays every shipped level with the human-like, greedy and
# random bots (fixed seed, so the same levels give the same table), then writes docs/levels.csv,
# the chart docs/levels-curve.svg and .png, and the table of levels in docs/levels.md.
#   bash tools/levels/curve.sh [JOBS]       (about 7 minutes on 2 cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
jobs="${1:-2}"
sim="${PONDARA_SIM:-$root/build/release/tools/sim/pondara-sim}"
last="$(ls "$root/data/Levels"/*.json | sed 's#.*/##; s#\.json##' | sort -n | tail -1)"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$sim" --levels "1-$last" --runs 60 --bot human,greedy,random --seed 16 \
  --jobs "$jobs" --no-progress --csv "$root/docs/levels.csv" --chart "$root/docs/levels-curve.svg" > /dev/null
rsvg-convert "$root/docs/levels-curve.svg" -o "$root/docs/levels-curve.png"
python3 "$root/tools/levels/levels_table.py" "$root/docs/levels.csv" "$root/docs/levels.md"
