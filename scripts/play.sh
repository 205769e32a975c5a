#!/usr/bin/env bash
# Installs what the game needs, builds the game alone and starts it in a window. Extra arguments
# go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "pondara: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "The game plays in a window: run this from a desktop session, or over ssh -X." >&2
  exit 1
fi
bash scripts/install-deps.sh game
bash scripts/build.sh play pondara
exec ./build/play/pondara "$@"
