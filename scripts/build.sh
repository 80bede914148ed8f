#!/usr/bin/env bash
# Configures and builds into ./build (Release, no LTO) with clang, which builds this tree in less than
# half the time GCC takes. Extra arguments name the targets.
# Warnings in our sources are errors (HALVEXA_WERROR, as CI builds); HALVEXA_WERROR=OFF in the
# environment turns that off. scripts/test.sh and scripts/run.sh configure alike, so either finds
# everything the other built instead of rebuilding the whole tree for another flag.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DHALVEXA_WERROR="${HALVEXA_WERROR:-ON}" "${launcher[@]}"
if [ $# -gt 0 ]; then
    cmake --build build --parallel "$(nproc)" --target "$@"
else
    cmake --build build --parallel "$(nproc)"
fi
