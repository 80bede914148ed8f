#!/usr/bin/env bash
# Configures and builds into ./build (Release, no LTO). Extra arguments name the targets.
# HALVEXA_WERROR=ON in the environment turns warnings in our sources into errors (CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DHALVEXA_WERROR="${HALVEXA_WERROR:-OFF}" "${launcher[@]}"
if [ $# -gt 0 ]; then
    cmake --build build --parallel "$(nproc)" --target "$@"
else
    cmake --build build --parallel "$(nproc)"
fi
