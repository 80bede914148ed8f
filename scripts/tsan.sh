#!/usr/bin/env bash
# Builds under ThreadSanitizer into ./build-tsan and runs where threads meet: the concurrency stress
# programs (the audio thread renders while other threads write parameters, change programs and save
# and restore the state; the wider one adds wave loads, PAD mode, bank changes and section presets)
# and the wave tests (sets swapped while another thread renders, loads asked
# for by MIDI, bank rescans). Any race reported fails the run; nothing is suppressed.
# Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/main-generators.sh
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DHALVEXA_TSAN=ON -DHALVEXA_BUILD_TESTS=ON -DHALVEXA_BUILD_BENCH=OFF "${launcher[@]}" "${generators[@]}"
cmake --build build-tsan --parallel "${HALVEXA_JOBS:-3}" --target halvexa_tsan_stress halvexa_tsan_wave_stress halvexa_waves_tests
cd build-tsan
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure --parallel 2 -R '^(tsan_|WaveLoading\.|WaveBanks\.|LayerWave\.|WaveLoadQueue\.|SampleMemory|BankFifos\.|PadCache\.)' "$@"
