#!/usr/bin/env bash
# Serves the browser build (build/web) and the sample remote content with the bundled config
# server, both on 127.0.0.1, prints the address to open, and opens it where the machine has a
# browser. Ctrl-C stops both servers.
set -euo pipefail
cd "$(dirname "$0")/.."

server=build/release/tools/gallop-config-server
remote_root=build/release/assets/remote
host=127.0.0.1
remote_port=8642   # the address the game's settings name for the remote configuration

for need in "$server" build/web/index.html build/web/gallop.wasm; do
    [[ -e "$need" ]] || { echo "web-play: $need is missing; run 'make web-play'" >&2; exit 1; }
done

pids=()
stop() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; }
trap stop EXIT INT TERM

if (exec 3<>"/dev/tcp/$host/$remote_port") 2>/dev/null; then
    echo "web-play: something already listens on $host:$remote_port; the game takes it for its config server"
elif [[ -d "$remote_root" ]]; then
    "$server" --root "$remote_root" --host "$host" --port "$remote_port" >/dev/null 2>&1 &
    pids+=($!)
fi

# The page on a port the system picks; the server's first line names it.
page_log=$(mktemp)
"$server" --root build/web --host "$host" --port 0 >"$page_log" 2>/dev/null &
pids+=($!)
address=""
for _ in $(seq 100); do
    address=$(sed -n 's|^gallop-config-server: serving .* on \(http://[^ ]*\)$|\1|p' "$page_log")
    [[ -n "$address" ]] && break
    sleep 0.05
done
rm -f "$page_log"
[[ -n "$address" ]] || { echo "web-play: the page server did not start" >&2; exit 1; }

echo "web-play: open ${address}index.html (a phone on this machine's network cannot reach 127.0.0.1;"
echo "web-play: use the browser's device mode for a phone-sized page). Ctrl-C stops."
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && command -v xdg-open >/dev/null; then
    xdg-open "${address}index.html" >/dev/null 2>&1 || true
fi
wait "${pids[-1]}"
