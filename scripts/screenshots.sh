#!/usr/bin/env bash
# Regenerates the README's pictures in docs/screenshots: the main menu, horse selection, a ride in
# mid-jump and the complete panel, each in landscape (1280x720) and portrait (720x1280), and a short
# animated capture of a ride (ride.gif, made with ffmpeg from the runner's `screenshot` frames).
#
#   scripts/screenshots.sh [GAME]      # GAME: the gallop executable (default build/debug/gallop)
#   make screenshots                   # builds the debug game first
#
# Each size runs in an Xvfb screen of its own size; the game is offline with a config address nothing
# listens on, so no server's ads reach the pictures. Needs xvfb-run and ffmpeg (scripts/deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

game=${1:-build/debug/gallop}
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
trap 'rm -rf "$work"' EXIT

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
du -ch "$out"/*-landscape.png "$out"/*-portrait.png "$out/ride.gif" | tail -1
