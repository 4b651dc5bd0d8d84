#!/usr/bin/env bash
# Installs the Debian packages that building, testing and `make play` need; only the missing ones.
set -euo pipefail

packages=(
    cmake ninja-build pkg-config g++ make lld
    nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libstb-dev
    libglm-dev libsdl2-dev libepoxy-dev libopenal-dev libtinygltf-dev
    libgl1-mesa-dri libglx-mesa0
    libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
    fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    ffmpeg xvfb xauth ca-certificates clang-format
    clang libclang-rt-14-dev
    emscripten chromium
)
# The browser test drives Chromium from node (npm fetches its pinned driver). A machine whose node
# and npm come from elsewhere keeps them: Debian's would conflict.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

# One dpkg-query for all of them keeps the common case (nothing missing) well under a second.
# Packages dpkg has never heard of print nothing, so "missing" is "not listed as installed".
declare -A installed=()
while IFS=' ' read -r name status; do
    if [[ "$status" == "installed" ]]; then installed["$name"]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
    [[ -n "${installed[$p]-}" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

echo "deps: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
