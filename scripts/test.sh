#!/usr/bin/env bash
# Installs what is missing, builds the release and the sanitizer builds, and runs every test in
# both. No display or sound card is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY || true
# Tests never touch a real player's data folder.
export PONDARA_DATA_DIR="$(mktemp -d)"
trap 'rm -rf "$PONDARA_DATA_DIR"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
echo "== format"
bash scripts/check-format.sh || status=1
for preset in release asan; do
  echo "== build: $preset"
  bash scripts/build.sh "$preset"
  echo "== tests: $preset"
  ctest --preset "$preset" || status=1
done

# The browser build and its test in headless Chromium. PONDARA_SKIP_WEB=1 leaves it out (a
# machine without the Debian archive's emscripten, or a quick native-only run).
if [ "${PONDARA_SKIP_WEB:-0}" = "1" ]; then
  echo "== web: skipped (PONDARA_SKIP_WEB=1)"
else
  echo "== web: build and tests"
  bash scripts/test-web.sh || status=1
fi
exit $status
