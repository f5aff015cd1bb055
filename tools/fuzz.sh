#!/usr/bin/env bash
# Builds every fuzz target with clang's libFuzzer (and address/undefined checks) and runs each for
# a while from its seed folder: tools/fuzz.sh [SECONDS]. CTest runs the same targets once over
# their seeds without clang.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
command -v clang++ >/dev/null || { echo "clang++ not found: only the CTest smoke runs are available"; exit 1; }
out=build/fuzz
mkdir -p "$out"
engine_sources=$(find engine -name '*.cpp' | sort)
for target in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$target" .cpp)
    stem=${name%_fuzz}
    echo "== $name"
    clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. $target $engine_sources -o "$out/$name"
    corpus="$out/${stem}_corpus"
    mkdir -p "$corpus"
    "$out/$name" -max_total_time="$seconds" "$corpus" "tests/fuzz/${stem}_seeds"
done
