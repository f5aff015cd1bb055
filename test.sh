#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests, scenario scripts and fuzz smoke runs, the
# browser test, and each fuzz target for a few seconds under libFuzzer.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh --web
tools/build.sh
# The game for a phone's browser, which the browser test plays.
if command -v emcmake >/dev/null; then tools/web.sh; fi
# Each fuzz target for a few seconds under libFuzzer (the set-up installs clang for it; without
# clang, CTest's smoke runs over the seeds are all). CANGLAN_FUZZ_SECONDS=0 leaves it out.
fuzz_seconds=${CANGLAN_FUZZ_SECONDS:-3}
if [ "$fuzz_seconds" != 0 ] && command -v clang++ >/dev/null; then
    tools/fuzz.sh "$fuzz_seconds"
elif [ "$fuzz_seconds" != 0 ]; then
    echo "clang++ not found: the fuzz targets run only over their seeds, in CTest"
fi
cd build
ctest --output-on-failure -j"$(nproc)" "$@"
