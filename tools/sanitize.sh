#!/usr/bin/env bash
# Builds the whole project with address and undefined-behaviour checks into build-asan and runs
# every CTest test under them: tools/sanitize.sh [CTEST ARGS...]. Any report fails the run: the
# first memory error or undefined behaviour stops its test with a stack, and leaks are reported
# at exit, except those that system libraries keep by design: fontconfig, D-Bus (tools/lsan.supp).
#   CXX          the compiler (default g++; clang++ works too)
#   CANGLAN_JOBS parallel compiles and tests (default: one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-asan
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}

cmake -S . -B "$out" "${gen[@]}" -DCMAKE_CXX_COMPILER="${CXX:-g++}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$out" -j"${CANGLAN_JOBS:-$(nproc)}"
cd "$out"
ctest --output-on-failure -j"${CANGLAN_JOBS:-$(nproc)}" "$@"
