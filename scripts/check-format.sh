#!/usr/bin/env bash
# Checks that C++ files match .clang-format: the files given, or every one under src/, tests/,
# tools/ and benchmarks/. Prints each file that differs and exits 1 if any does.
#   scripts/check-format.sh [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
formatter="${CLANG_FORMAT:-clang-format-14}"
command -v "$formatter" >/dev/null || { echo "check-format: $formatter is missing (scripts/install-deps.sh)" >&2; exit 2; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(find src tests tools benchmarks -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
status=0
for f in "${files[@]}"; do
  if ! "$formatter" --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f"
    status=1
  fi
done
[ $status -eq 0 ] && echo "check-format: ${#files[@]} files formatted"
exit $status
