#!/usr/bin/env bash
# Builds, then plays 7 days x 20 seeds with the simulated player and writes the progression report
# (progress.csv, summary.txt, report.png) into docs/progress-report/. Extra arguments are policy
# options for the simulation (canglan --help lists them), such as --gift-codes or --no-shops.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
build/canglan --simulate 7 --seeds 20 --out docs/progress-report "$@"
