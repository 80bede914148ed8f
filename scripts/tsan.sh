#!/usr/bin/env bash
# Builds the wave tests with ThreadSanitizer into ./build-tsan and runs the ones where threads meet:
# sets swapped while another thread renders, loads asked for by MIDI, bank rescans. Extra arguments
# go to ctest. Not part of scripts/test.sh (a second full build).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVEXA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread "${launcher[@]}"
cmake --build build-tsan --parallel "${HALVEXA_JOBS:-3}" --target halvexa_waves_tests
cd build-tsan
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure --parallel 2 -R '^(WaveLoading|WaveBanks|LayerWave)\.' "$@"
