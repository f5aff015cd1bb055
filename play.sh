#!/usr/bin/env bash
# Sets up, builds and starts the game. With no display it says so and plays a short demo headless.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh canglan  # the game alone, not its tests and benchmarks
exec build/canglan "$@"
