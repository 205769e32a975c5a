#!/usr/bin/env bash
# Installs the Debian packages that are missing. Safe to run again.
#   scripts/install-deps.sh game   what building and playing the game needs
#   scripts/install-deps.sh        that, plus what the tests, benchmarks and tools need
#   scripts/install-deps.sh web    the browser build and its test (emscripten, Chromium, node)
set -euo pipefail
what="${1:-all}"

# Building and running the game.
game_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  nlohmann-json3-dev libbox2d-dev libsqlite3-dev libcurl4-openssl-dev
  fonts-dejavu-core fonts-quicksand
)
# Tests, benchmarks, fuzzers, the level editor's exports and the screenshot tools.
dev_packages=(
  libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev clang-format-14
  librsvg2-bin tiled xvfb xdotool imagemagick python3
)

packages=("${game_packages[@]}")
case "$what" in
  game) ;;
  all) packages+=("${dev_packages[@]}") ;;
  web)
    # dpkg-dev unpacks Debian's source packages, tcl generates SQLite's single-file source.
    packages=(build-essential cmake ninja-build python3 emscripten dpkg-dev tcl chromium fonts-quicksand)
    # node and npm may come from another package than Debian's (emscripten pulls in a nodejs).
    command -v npm >/dev/null 2>&1 || packages+=(npm)
    ;;
  *) echo "usage: scripts/install-deps.sh [game|all|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
