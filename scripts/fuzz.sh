#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan on) into ./build-fuzz and runs
# each over its seeds for a short, fixed number of inputs. Extra arguments go to ctest. Works on a
# clean clone: the packages it needs (clang, libclang-rt-14-dev for libFuzzer and the sanitizers)
# are installed first. HALVEXA_JOBS sets the build's parallelism (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="${HALVEXA_JOBS:-$(nproc)}"
source scripts/main-generators.sh
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DHALVEXA_FUZZ=ON -DHALVEXA_BUILD_TESTS=OFF -DHALVEXA_BUILD_BENCH=OFF "${launcher[@]}" "${generators[@]}"
cmake --build build-fuzz --parallel "$jobs" --target halvexa_fuzzers
cd build-fuzz
ctest --output-on-failure --parallel "$jobs" -R '^fuzz_' "$@"
