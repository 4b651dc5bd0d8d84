#!/usr/bin/env bash
# Runs the release build: starts the bundled config server when there is one, then the game.
# Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/release/gallop
server=build/release/tools/gallop-config-server
server_root=build/release/assets/remote
server_log=build/release/config-server.log  # its line per request stays off the terminal
host=127.0.0.1
port=8642

if [[ ! -x "$game" ]]; then
    echo "play: $game is missing; run 'make play' to build it" >&2
    exit 1
fi

listening() {
    # bash's /dev/tcp succeeds only when something accepts on the port.
    (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null
}

server_pid=""
stop_server() {
    if [[ -n "$server_pid" ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
}
trap stop_server EXIT INT TERM

if [[ -x "$server" ]]; then
    if listening; then
        echo "play: something already listens on $host:$port; using it as the config server"
    else
        echo "play: starting the config server on $host:$port (root $server_root, log $server_log)"
        "$server" --root "$server_root" --host "$host" --port "$port" >"$server_log" 2>&1 &
        server_pid=$!
        # Give it a moment to bind, so the game's first fetch finds it.
        for _ in $(seq 50); do
            listening && break
            kill -0 "$server_pid" 2>/dev/null || { echo "play: the config server exited (see $server_log)" >&2; server_pid=""; break; }
            sleep 0.1
        done
    fi
else
    echo "play: no config server built ($server); the game will use its built-in configuration"
fi

# The headless demo rides from a first start in a data folder of its own, made afresh each time, so
# the player's own save is never touched; its gallop.log stays there to read afterwards. A
# --data-dir among the arguments comes later and wins.
demo_data=build/release/headless-demo
headless=(--headless --autoplay --levels 1 --seconds 900 --data-dir "$demo_data")
fresh_demo_data() { rm -rf "$demo_data"; }

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "play: no display (\$DISPLAY and \$WAYLAND_DISPLAY are not set); riding headless with the autopilot"
    status=0
    fresh_demo_data
    "$game" "${headless[@]}" "$@" || status=$?
    exit "$status"
fi

# A display is named: the window. If it cannot open there, the game says why; ride headless then.
# Ctrl+C reaches every process of the terminal's group: the tee that copies the game's errors ignores
# it, so the game can still write while it saves, takes its screenshot and ends with 130.
errors=$(mktemp)
trap 'rm -f "$errors"; stop_server' EXIT INT TERM
status=0
exec 3> >(trap '' INT TERM; exec tee "$errors" >&2)
tee_pid=$!
"$game" "$@" 2>&3 3>&- || status=$?
exec 3>&-
# The tee alone: a bare wait would also wait for the config server, which never ends by itself.
wait "$tee_pid"
if [[ $status -eq 2 ]] && grep -q "no display" "$errors"; then
    echo "play: riding headless with the autopilot instead"
    status=0
    fresh_demo_data
    "$game" "${headless[@]}" "$@" || status=$?
fi
exit "$status"
