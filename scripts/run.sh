#!/usr/bin/env bash
# Installs what is needed, builds the standalone program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh HalvexaPro_Standalone
program="build/HalvexaPro_artefacts/Release/Standalone/Halvexa Pro"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a "$program"
fi
exec "$program"
