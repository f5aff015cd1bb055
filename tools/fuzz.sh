#!/usr/bin/env bash
# Builds every fuzz target (tests/fuzz/*_fuzz.cpp) as a libFuzzer program with clang, address and
# undefined-behaviour checks, the game and engine libraries built the same way, and runs each for
# SECONDS from its seed folder: tools/fuzz.sh [SECONDS] (default 60). Every target runs even when
# one fails; the run fails when any does, with the input that broke it kept in the build folder.
# CTest runs the same targets once over their seeds with any compiler, without libFuzzer.
#   CANGLAN_FUZZ_BUILD  build folder (default build/fuzz)
#   CANGLAN_JOBS        parallel compiles (default: one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: tools/fuzz.sh [SECONDS]" >&2; exit 2; }
command -v clang++ >/dev/null || { echo "clang++ not found: only the CTest smoke runs are available" >&2; exit 1; }
out=${CANGLAN_FUZZ_BUILD:-build/fuzz}

gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
# Everything is checked and, but for the art and sound makers, instrumented for coverage; only the
# fuzz programs link libFuzzer's main. Optimised a little for speed, with assertions kept.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
flags+=" -fsanitize-coverage-ignorelist=$PWD/tests/fuzz/coverage_ignore.txt"
cmake -S . -B "$out" "${gen[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCANGLAN_LIBFUZZER=ON >/dev/null
cmake --build "$out" --target fuzzers -j"${CANGLAN_JOBS:-$(nproc)}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$out/logs" "$out/findings"
failed=()
for src in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$src" .cpp)
    stem=${name%_fuzz}
    corpus="$out/corpus/$stem"  # what the runs found; the seed folder is only read
    mkdir -p "$corpus"
    log="$out/logs/$name.log"
    # The game reports damaged saves on stderr for most inputs: the full output goes to the log.
    if "$out/tests/$name" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$out/findings/$name-" "$corpus" "tests/fuzz/${stem}_seeds" >"$log" 2>&1; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
        echo "== $name: clean, $runs inputs in ${seconds}s"
    else
        echo "== $name: FAILED (full output in $log)"
        grep -v '^canglan: ' "$log" | grep -A40 -m1 -E 'ERROR: |runtime error|==[0-9]+==|deadly signal|_fuzz: ' || tail -40 "$log"
        failed+=("$name")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found problems in: ${failed[*]} (inputs in $out/findings)"
    exit 1
fi
