#!/usr/bin/env bash
# The game for a phone's browser.
#   tools/web.sh                 builds it into build-web/ (Emscripten; what a web server serves)
#   tools/web.sh serve [PORT]    builds, then serves build-web/ on port PORT (default 8080) of every
#                                address of this machine: http://localhost:PORT/ here, and a phone
#                                on the same network opens http://THIS-MACHINE:PORT/
#   tools/web.sh test [--native CANGLAN] [--work DIR]
#                                builds, then plays it in headless Chromium (tests/web/browser_test.mjs)
# CANGLAN_WEB_OUT=DIR builds into DIR instead (a second build beside build-web/); the browser
# driver is taken from DIR/driver, or from build-web/driver where tools/setup.sh puts it.
# tools/setup.sh installs what this needs (emscripten, chromium, and the browser driver).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${CANGLAN_WEB_OUT:-build-web}
cmd=${1:-build}

if ! command -v emcmake >/dev/null; then
    echo "emscripten is not installed: run tools/setup.sh" >&2
    [ "$cmd" = test ] && exit 77  # CTest: skipped
    exit 1
fi

gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
# One build at a time: every native build's test shares this folder.
mkdir -p "$out"
exec 9>"$out/.build-lock"
flock 9
[ -f "$out/CMakeCache.txt" ] || emcmake cmake -S web -B "$out" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" -j"$(nproc)"
flock -u 9

case "$cmd" in
    build) ;;
    serve)
        exec node web/serve.mjs "$out" "${2:-8080}" 0.0.0.0
        ;;
    test)
        shift
        driver=$out/driver
        [ -d "$driver/node_modules/playwright-core" ] || driver=build-web/driver
        if [ ! -d "$driver/node_modules/playwright-core" ]; then
            echo "the browser driver is not installed: run tools/setup.sh" >&2
            exit 77
        fi
        command -v chromium >/dev/null || command -v chromium-browser >/dev/null || [ -n "${CANGLAN_CHROMIUM:-}" ] ||
            { echo "chromium is not installed: run tools/setup.sh" >&2; exit 77; }
        exec node tests/web/browser_test.mjs --web "$out" --driver "$driver" "$@"
        ;;
    *)
        echo "usage: tools/web.sh [serve [PORT] | test [--native CANGLAN] [--work DIR]]" >&2
        exit 2
        ;;
esac
