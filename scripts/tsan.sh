#!/usr/bin/env bash
# Builds the concurrency stress program under ThreadSanitizer into ./build-tsan and runs it: the
# audio thread renders while other threads write parameters, change programs and save and restore
# the state. Any data race the sanitizer reports (beyond tests/tsan/suppressions.txt) fails the
# run. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHALVEXA_TSAN=ON -DHALVEXA_BUILD_TESTS=OFF -DHALVEXA_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build-tsan --parallel "${HALVEXA_JOBS:-$(nproc)}" --target halvexa_tsan_stress
cd build-tsan
ctest --output-on-failure -R '^tsan_' "$@"
