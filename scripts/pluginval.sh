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
# 1 777 24301. Fails when any run fails.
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
flaky=0
# run NAME DISPLAY(display|no) ARGS...
# attempt NAME DISPLAY(display|no) ARGS...: one run of pluginval; its status is the result.
attempt() {
    local name=$1 display=$2
    shift 2
    local home status=0
    home=$(mktemp -d)
    mkdir -p "$home/Documents"
    if [ "$display" = display ]; then
        HOME="$home" xvfb-run -a -s "-screen 0 1280x1024x24" "$tool" --strictness-level 10 "$@" \
            --validate "$bundle" >"$logs/$name.log" 2>&1 || status=$?
    else
        env -u DISPLAY HOME="$home" "$tool" --strictness-level 10 --skip-gui-tests "$@" \
            --validate "$bundle" >"$logs/$name.log" 2>&1 || status=$?
    fi
    rm -rf "$home"
    return $status
}

# run NAME DISPLAY(display|no) ARGS...: a run that fails is run once more, and both outcomes are shown.
# pluginval 1.0.3 is built on JUCE 7.0.5, whose hosting code now and then fails on its own (each seen
# about once in 30 to 50 runs on a busy machine): its MessageManager::Lock signals a lock that its
# test thread has already destroyed ("mutex lock failed: Invalid argument", or a tpp.c assertion);
# a restart request queued by the plug-in's message thread runs after the host deleted the instance
# (a crash in VST3PluginInstance::resetParameters after the last test); and its parameter queue
# hands the plug-in a value older than the one the host already shows, so that "Plugin state
# restoration" finds one parameter "not restored". A second failure of the same run is a real one.
run() {
    local name=$1
    local start=$SECONDS status=0
    attempt "$@" || status=$?
    if [ $status -ne 0 ]; then
        echo "pluginval $name: failed once with status $status; log: $logs/$name-first.log"
        grep -E '^!!!|FAILED' "$logs/$name.log" || true
        mv "$logs/$name.log" "$logs/$name-first.log"
        status=0
        attempt "$@" || status=$?
        [ $status -ne 0 ] || flaky=$((flaky + 1))
    fi
    if [ $status -eq 0 ]; then
        echo "pluginval $name: passed ($((SECONDS - start)) s)"
        passes=$((passes + 1))
    else
        echo "pluginval $name: FAILED with status $status ($((SECONDS - start)) s); log: $logs/$name.log"
        tail -n 40 "$logs/$name.log"
        failures=$((failures + 1))
    fi
}

run default display
run default-no-display no
for seed in "${seeds[@]}"; do
    run "random-$seed" display --randomise --random-seed "$seed" --repeat 2
done
run "random-${seeds[0]}-no-display" no --randomise --random-seed "${seeds[0]}" --repeat 2

[ $flaky -eq 0 ] || echo "pluginval: $flaky run(s) passed only on the second attempt (see the first logs)"
echo "pluginval: $passes passed, $failures failed"
[ $failures -eq 0 ]
