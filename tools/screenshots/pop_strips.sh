#!/usr/bin/env bash
# The two strips of docs/look-and-feel.md: a match of three and a column blast, frames 50 ms apart
# after the swap. Given a second binary (an older build), each strip shows its frames above
# today's, labelled, so the two looks can be compared frame by frame.
# Usage: pop_strips.sh [BIN] [BEFORE_BIN]   (BIN defaults to build/release/pondara)
# An older commit builds in a scratch worktree: git worktree add --detach /work/scratch COMMIT,
# then PONDARA_JOBS=4 bash scripts/build.sh release there.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$root/build/release/pondara}"
before="${2:-}"
fixtures="$root/tests/fixtures/board"
out="$root/docs/screenshots"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

strip() {  # NAME LEVEL SWAP
  local name="$1" level="$2" swap="$3"
  bash "$root/tools/screenshots/strip.sh" "$bin" "$work/$name.png" "$level" "$swap" >/dev/null
  if [ -z "$before" ]; then cp "$work/$name.png" "$out/$name.png"; return; fi
  bash "$root/tools/screenshots/strip.sh" "$before" "$work/${name}_before.png" "$level" "$swap" >/dev/null
  for look in before after; do
    local file="$work/${name}_before.png"
    [ "$look" = after ] && file="$work/$name.png"
    convert "$file" -background '#1b2a3a' -fill white -font "$font" -pointsize 18 \
      -gravity west -splice 90x0 -annotate +14+0 "$look" "$work/${name}_$look.labelled.png"
  done
  convert "$work/${name}_before.labelled.png" "$work/${name}_after.labelled.png" -append +repage -depth 8 "$out/$name.png"
}

strip strip_match "$fixtures/three.json" "3 2 TOP"
strip strip_column_blast "$fixtures/column_blast.json" "3 2 BOTTOM"
echo "pop_strips.sh: $out/strip_match.png, $out/strip_column_blast.png"
