#!/usr/bin/env bash
# Validates the built VST3 (build/, see scripts/build.sh) with pluginval at strictness 10, the way
# hosts meet it: default order under a virtual display, the same without a display (no editor
# tests), and randomised orders with a few seeds, each run twice over. Measured on a busy 8-core
# machine: default order 27 s (10 s without a display), a random order run twice 45-60 s (15-25 s
# without a display); about four minutes in all. Each run gets a private HOME with an empty data
# folder and an empty PAD cache, and its log in build/pluginval/.
#
#   bash scripts/pluginval.sh [path to pluginval] [seed ...]
#
# The tool defaults to shared/tools/pluginval/pluginval beside the repository; the seeds to
# 1 777 24301. Every run is made once, and any failed run fails the whole: the log alone cannot
# tell whose code a hang or an abort was in, so none is taken for the validator's own.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
tool="${1:-$(dirname "$repo")/shared/tools/pluginval/pluginval}"
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 777 24301)
bundle="$repo/build/HalvexaPro_artefacts/VST3/HalvexaPro64.vst3"
logs="$repo/build/pluginval"

if [ ! -x "$tool" ]; then
    echo "pluginval.sh: no pluginval at $tool" >&2
    exit 1
fi
if [ ! -d "$bundle" ]; then
    echo "pluginval.sh: no plug-in at $bundle (build it first)" >&2
    exit 1
fi
mkdir -p "$logs"

failures=0
passes=0
# run NAME DISPLAY(display|no) ARGS...: one run of pluginval; a failure is counted, and its log's
# tail shows how.
run() {
    local name=$1 display=$2
    shift 2
    local home start=$SECONDS status=0
    home=$(mktemp -d)
    mkdir -p "$home/Documents"
    if [ "$display" = display ]; then
        HOME="$home" xvfb-run -a -s "-screen 0 1280x1024x24" "$tool" --strictness-level 10 "$@" \
            --validate "$bundle" >"$logs/$name.log" 2>&1 || status=$?
    else
        # Not merely unset: JUCE then opens ":0.0", and any X server there (another job's Xvfb)
        # would host the run and end it when it goes away.
        env DISPLAY=:none HOME="$home" "$tool" --strictness-level 10 --skip-gui-tests "$@" \
            --validate "$bundle" >"$logs/$name.log" 2>&1 || status=$?
    fi
    rm -rf "$home"
    if [ $status -ne 0 ]; then
        fail "$name" $status $start
        return
    fi
    echo "pluginval $name: passed ($((SECONDS - start)) s)"
    passes=$((passes + 1))
}

# fail NAME STATUS START: the run failed; its log's tail shows how.
fail() {
    echo "pluginval $1: FAILED with status $2 ($((SECONDS - $3)) s); log: $logs/$1.log"
    tail -n 40 "$logs/$1.log"
    failures=$((failures + 1))
}

run default display
run default-no-display no
for seed in "${seeds[@]}"; do
    run "random-$seed" display --randomise --random-seed "$seed" --repeat 2
done
run "random-${seeds[0]}-no-display" no --randomise --random-seed "${seeds[0]}" --repeat 2

echo "pluginval: $passes passed, $failures failed"
[ $failures -eq 0 ]
