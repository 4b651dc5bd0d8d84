#!/usr/bin/env bash
# The browser build's budgets in headless Chromium (see browser_bench.js): builds the browser build
# when it is not up to date, fetches the browser test's DevTools driver once, and runs the bench.
#
#   bench/web/run.sh [--loads N] [--ratios 0,0&msaa=1,3] [--seconds S] [--shots DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ ! -x "${CHROMIUM:-/usr/bin/chromium}" ]] || ! command -v em++ >/dev/null; then
    echo "browser bench: skipped, no Chromium or no emscripten (make deps installs them)"
    exit 0
fi
export NODE_PATH=/usr/share/nodejs  # emcc's own tools use Debian's node modules
[[ -f build/web-cmake/build.ninja ]] || cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
if [[ ! -d tests/web/node_modules/puppeteer-core ]]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
exec node bench/web/browser_bench.js build/web "$@"
