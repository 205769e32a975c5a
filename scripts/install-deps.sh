#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Safe to run again.
#   scripts/install-deps.sh        the native build
#   scripts/install-deps.sh web    the browser build and its test (emscripten, Chromium, node)
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-16 libclang-rt-16-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  nlohmann-json3-dev libbox2d-dev libsqlite3-dev libfmt-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format-14
  fonts-dejavu-core fonts-quicksand librsvg2-bin tiled
  xvfb xdotool imagemagick python3
)
if [ "${1:-}" = "web" ]; then
  # dpkg-dev unpacks Debian's source packages, tcl generates SQLite's single-file source.
  packages=(build-essential cmake ninja-build python3 emscripten dpkg-dev tcl chromium fonts-quicksand)
  # node and npm may come from another package than Debian's (emscripten pulls in a nodejs).
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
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
