#!/usr/bin/env bash
# Renders every shipped level with Tiled's tmxrasterizer into one contact sheet for docs/levels.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
shots=()
for f in $(ls "$root/data/Levels"/*.json | sort -V); do
  n="$(basename "$f" .json)"
  tmxrasterizer --size 128 "$f" "$work/$n.png"
  shots+=(-label "Level $n" "$work/$n.png")
done
montage "${shots[@]}" -tile 10x -geometry +4+4 -background "#1d3557" -fill white -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 13 "$work/sheet.png"
convert "$work/sheet.png" -colors 192 "PNG8:$root/docs/levels-overview.png"
echo "wrote docs/levels-overview.png"
