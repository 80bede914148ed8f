#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite. Tests that need a
# display get a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
cd build
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --parallel "$(nproc)"
cd ..
bash scripts/fuzz.sh
bash scripts/tsan.sh
