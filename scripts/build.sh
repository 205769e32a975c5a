#!/usr/bin/env bash
# Configures and builds one preset (release by default), all its targets or the ones named:
#   scripts/build.sh [debug|release|asan|play] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
shift || true
jobs="${PONDARA_JOBS:-$(nproc)}"
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
