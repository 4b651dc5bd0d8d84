#!/usr/bin/env bash
# The browser test: builds the browser build (a no-op when it is up to date), fetches the pinned
# DevTools driver once, and plays the phone-sized page in headless Chromium. Exit status 77 (a
# skip) with one clear line where the machine has no Chromium or no emscripten.
#
#   tests/web/run.sh [SCREENSHOT_DIR]   the phone-sized page in headless Chromium
#   tests/web/run.sh --node             the same build headless under node: the autopilot rides a level
set -euo pipefail
cd "$(dirname "$0")/../.."
here=tests/web
out=${1:-build/web-test}

chromium=${CHROMIUM:-/usr/bin/chromium}
if [[ "$out" != --node && ! -x "$chromium" ]]; then
    echo "browser test: skipped, no Chromium at $chromium (make deps installs it)"
    exit 77
fi
if ! command -v em++ >/dev/null || ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "browser test: skipped, emscripten, node or npm missing (make deps installs them)"
    exit 77
fi

export NODE_PATH=/usr/share/nodejs  # emcc's own tools use Debian's node modules
[[ -f build/web-cmake/build.ninja ]] || cmake --preset web >/dev/null
cmake --build --preset web >/dev/null

if [[ "$out" == --node ]]; then
    # The data folder is in the program's own memory there; nothing reaches this machine's disk. The
    # packaged assets are found beside the program from its folder.
    cd build/web
    exec node --no-experimental-fetch gallop.js --headless --autoplay --levels 1 --offline \
        --data-dir /data --seconds 300
fi
if [[ ! -d "$here/node_modules/puppeteer-core" ]]; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
rm -rf "$out"
exec node "$here/phone_playthrough.js" build/web "$out"
