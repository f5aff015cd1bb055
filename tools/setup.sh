#!/usr/bin/env bash
# Installs what the build needs from Debian's packages, and only what is missing. With --web (the
# test command gives it), also what the rest of the tests need: clang and its libFuzzer for the fuzz
# runs, and for the web build (tools/web.sh) and its browser test Emscripten, Chromium and, from the
# npm registry, the browser driver (into build-web/driver, at the version
# tests/web/package-lock.json pins). Playing needs none of those.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
          nlohmann-json3-dev libcli11-dev libfontconfig-dev zlib1g-dev fonts-wqy-microhei libgtest-dev libbenchmark-dev)
web=false
[ "${1:-}" = --web ] && web=true
if $web; then
    packages+=(clang libclang-rt-14-dev emscripten chromium)
    command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

$web || exit 0
# The browser driver drives the Chromium installed above; it never downloads a browser of its own.
# A driver whose engines refuse this Node fails here, not later in the test with a line of its own.
driver=build-web/driver
if [ ! -f "$driver/node_modules/playwright-core/package.json" ] || ! cmp -s tests/web/package-lock.json "$driver/package-lock.json"; then
    echo "installing the browser driver into $driver"
    mkdir -p "$driver"
    cp tests/web/package.json tests/web/package-lock.json "$driver/"
    (cd "$driver" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --engine-strict --no-audit --no-fund --loglevel=error)
fi
