#!/usr/bin/env bash
# Headless screenshots for docs/screenshots: the splash scene, and for each level given the start
# of the level and a moment in the middle of a cascade. Usage: level_shots.sh BIN OUTDIR LEVEL...
set -euo pipefail
bin="$1"; out="$2"; shift 2
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
"$bin" --headless --seconds 2 --data-dir "$work/d" --screenshot "$out/splash.png" >/dev/null 2>&1
for level in "$@"; do
  printf 'wait 3.5\nscreenshot %s\ndump %s\n' "$out/level_${level}_start.png" "$work/start.json" > "$work/s1.txt"
  "$bin" --headless --level "$level" --seed 11 --data-dir "$work/d$level" --script "$work/s1.txt" >/dev/null 2>&1
  if move=$(python3 "$here/find_swap.py" "$work/start.json"); then
    printf 'wait 3.5\nswap %s\nwait 1.5\nscreenshot %s\n' "$move" "$out/level_${level}_cascade.png" > "$work/s2.txt"
    "$bin" --headless --level "$level" --seed 11 --data-dir "$work/e$level" --script "$work/s2.txt" >/dev/null 2>&1 ||
      echo "level $level: the swap $move was refused"
  else
    echo "level $level: no simple swap found"
  fi
done
