#!/usr/bin/env bash
# Builds the browser build (scripts/build-web.sh) and tests it: the determinism tests under node,
# then the page in headless Chromium on a phone-sized touch screen (tests/web/page.test.js).
#   PONDARA_WEB_SCREENSHOTS=DIR   where the page's screenshots go (default build/web-screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
cache="${PONDARA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pondara-web}"
playwright_version=1.66.1

bash scripts/build-web.sh
export NODE_PATH=/usr/share/nodejs

echo "== web: tests under node"
ctest --preset web

# playwright-core drives the Debian chromium; it comes from npm once, into the cache folder.
npm_dir="$cache/npm"
if [ "$(node -p "try { require('$npm_dir/node_modules/playwright-core/package.json').version } catch (e) { '' }")" != "$playwright_version" ]; then
    echo "== web: installing playwright-core $playwright_version"
    mkdir -p "$npm_dir"
    npm install --prefix "$npm_dir" --no-audit --no-fund --no-save "playwright-core@$playwright_version" >/dev/null
fi
echo "== web: the page in Chromium"
NODE_PATH="$npm_dir/node_modules" node --test tests/web/
