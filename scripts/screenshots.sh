#!/usr/bin/env bash
# Regenerates the README's pictures in docs/screenshots: the main menu, horse selection, a ride in
# mid-jump and the complete panel, each in landscape (1280x720) and portrait (720x1280), a short
# animated capture of a ride (ride.gif, made with ffmpeg from the runner's `screenshot` frames), and
# the house video on the More Games panel (house-video.png), and the browser build's screens on a
# phone-sized page (web-phone.png, from the browser test; skipped where Chromium or emscripten is not
# installed).
#
#   scripts/screenshots.sh [GAME [PICTURE...]]  # GAME: the gallop executable (default build/debug/gallop)
#                                               # PICTURE: landscape, portrait, ride, house-video, web-phone
#                                               #          (default all)
#   make screenshots                            # builds the debug game first
#
# Each size runs in an Xvfb screen of its own size. The rides are offline with a config address
# nothing listens on, so no server's ads reach the pictures. The house video comes from the bundled
# config server (GAME's tools/gallop-config-server), started on 127.0.0.1 at a port the system picks
# and serving a copy of GAME's assets/remote, so the panel plays one of the sample promos; it is
# stopped at the end. Needs xvfb-run and ffmpeg (scripts/deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

game=${1:-build/debug/gallop}
shift || true
pictures=("$@")
[[ ${#pictures[@]} -gt 0 ]] || pictures=(landscape portrait ride house-video web-phone)
wanted() {
    local p
    for p in "${pictures[@]}"; do [[ $p == "$1" ]] && return 0; done
    return 1
}
for p in "${pictures[@]}"; do
    case $p in landscape | portrait | ride | house-video | web-phone) ;; *) echo "screenshots: no picture '$p'" >&2; exit 2 ;; esac
done
out=docs/screenshots
if [[ ! -x "$game" ]]; then
    echo "screenshots: $game is missing; build it first (cmake --build --preset debug)" >&2
    exit 1
fi
for tool in xvfb-run ffmpeg; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (scripts/deps.sh)" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
server_pid=""
finish() {
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT

# run SIZE SCRIPT: plays SCRIPT in a window of SIZE (WxH) on a fresh save.
run() {
    local size=$1 script=$2
    rm -rf "$work/data"
    xvfb-run -a -s "-screen 0 ${size}x24" "$game" --window-size "$size" --data-dir "$work/data" --offline \
        --config-url "http://127.0.0.1:9/none.json" --dt 0.05 --seed 7 --script "$script" >"$work/out.txt" \
        2>"$work/err.txt" || { cat "$work/err.txt" >&2; exit 1; }
}

# From the consent screen to the first level, as a player would tap through it.
to_the_ride() {
    cat <<'EOF'
frames 3
click ConsentPanel/AcceptButton
wait 2.5
EOF
    echo "screenshot $1/menu-$2.png"
    cat <<'EOF'
click menuPanel/PlayButton
wait 1
EOF
    echo "screenshot $1/horse-$2.png"
    cat <<'EOF'
click horseSelection/PlayButton
click modeSelectionPanel/PlayButton
click levelSelectionPanel/PlayButton
wait 6.5
touch Start
axis Vertical 1
wait 2
EOF
}

for shape in landscape:1280x720 portrait:720x1280; do
    name=${shape%%:*} size=${shape#*:}
    wanted "$name" || continue
    {
        to_the_ride "$out" "$name"
        # Up and over nothing: the jump's highest frames, the shadow of the horse on the track.
        echo "key down Jump"
        echo "frames 6"
        echo "screenshot $out/jump-$name.png"
        echo "key up Jump"
        echo "touch Finish"
        echo "wait 3.6"
        echo "screenshot $out/complete-$name.png"
    } >"$work/$name.script"
    run "$size" "$work/$name.script"
    echo "screenshots: $name ($size) done"
done

# The animated ride: 4 seconds at 12.5 frames a second, a jump in the middle, scaled to 480 wide.
if wanted ride; then
    {
        to_the_ride "$work" gif
        frame=0
        shot() { printf 'screenshot %s/frame-%03d.png\nframes 2\n' "$work" "$frame"; frame=$((frame + 1)); }
        for _ in $(seq 18); do shot; done
        echo "key down Jump"
        for _ in $(seq 8); do shot; done
        echo "key up Jump"
        for _ in $(seq 24); do shot; done
    } >"$work/gif.script"
    run 1280x720 "$work/gif.script"
    ffmpeg -loglevel error -y -framerate 12.5 -i "$work/frame-%03d.png" \
        -vf "scale=480:-1:flags=lanczos,split[a][b];[a]palettegen=max_colors=96[p];[b][p]paletteuse=dither=bayer:bayer_scale=4" \
        "$out/ride.gif"
    echo "screenshots: ride.gif done"
fi

# The house video: the config server serves the sample remote content (its document names the
# creatives at 127.0.0.1:8642; the copy names the port the server got), the game downloads the
# promos at its start, and the More Games panel plays the first one. The runner reads the script
# from a pipe here, so the save can be asked until the downloads are in.
if wanted house-video; then
    server=$(dirname "$game")/tools/gallop-config-server
    remote=$(dirname "$game")/assets/remote
    for need in "$server" "$remote/gameMeta.json"; do
        [[ -e $need ]] || { echo "screenshots: $need is missing; build it first" >&2; exit 1; }
    done
    cp -r "$remote" "$work/remote"
    "$server" --root "$work/remote" --host 127.0.0.1 --port 0 >"$work/server.txt" 2>&1 &
    server_pid=$!
    address=""
    for _ in $(seq 100); do
        address=$(sed -n 's|^gallop-config-server: serving .* on \(http://[^ ]*\)/$|\1|p' "$work/server.txt")
        [[ -n $address ]] && break
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.05
    done
    [[ -n $address ]] || { echo "screenshots: the config server did not start" >&2; cat "$work/server.txt" >&2; exit 1; }
    sed -i "s|http://127.0.0.1:8642|$address|g" "$work/remote/gameMeta.json"
    rm -rf "$work/data"
    coproc GAME {
        xvfb-run -a -s "-screen 0 1280x720x24" "$game" --window-size 1280x720 --data-dir "$work/data" \
            --config-url "$address/gameMeta.json" --dt 0.05 --seed 7 --script - 2>"$work/err.txt"
    }
    game_pid=$GAME_PID
    exec {to_game}>&"${GAME[1]}" {from_game}<&"${GAME[0]}"
    send() { printf '%s\n' "$@" >&"$to_game"; }
    send "frames 3" "click ConsentPanel/AcceptButton" "wait 2.5"
    downloaded=""
    for _ in $(seq 150); do
        send "wait 0.2" "print save"
        IFS= read -r line <&"$from_game" || break
        if [[ $line == *'"isAllAdsDownloaded":true'* ]]; then downloaded=yes; break; fi
    done
    if [[ -z $downloaded ]]; then
        send quit
        echo "screenshots: the house ads were not downloaded" >&2
        cat "$work/err.txt" >&2
        exit 1
    fi
    # The ad objects come on 3 s after the start; a second into the promo.
    send "wait 1" "click menuPanel/MoreGamesButton" "wait 1" "screenshot $out/house-video.png" "quit"
    exec {to_game}>&-
    wait "$game_pid" || { cat "$work/err.txt" >&2; exit 1; }
    echo "screenshots: house-video.png done"
fi
if wanted web-phone; then
    # The browser test's six screens side by side, each scaled from the page's 1170 x 2532 screenshot.
    if tests/web/run.sh "$work/web" >"$work/web.txt" 2>&1; then
        inputs=()
        for screen in 1-consent 2-main-menu 3-horse-selection 4-level-selection 5-ride 6-complete; do
            inputs+=(-i "$work/web/$screen.png")
        done
        ffmpeg -loglevel error -y "${inputs[@]}" -filter_complex \
            "[0]scale=260:-1[a];[1]scale=260:-1[b];[2]scale=260:-1[c];[3]scale=260:-1[d];[4]scale=260:-1[e];[5]scale=260:-1[f];[a][b][c][d][e][f]hstack=inputs=6" \
            "$out/web-phone.png"
        echo "screenshots: web-phone.png done"
    elif grep -q skipped "$work/web.txt"; then
        echo "screenshots: web-phone.png kept: $(grep skipped "$work/web.txt")"
    else
        cat "$work/web.txt" >&2
        exit 1
    fi
fi
du -ch "$out"/*.png "$out/ride.gif" | tail -1
