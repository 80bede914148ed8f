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
# 1 777 24301. Fails when any run fails. A failed run is run once more only when its log shows one
# of the validator's own faults that scripts/pluginval-known-flaw.sh names (JUCE 7.0.5's
# MessageManager::Lock hanging one of the parameter tests until the watchdog, or aborting one); that first log is kept as NAME-first.log. Any other failure, and a second
# failure, fails at once.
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
        # Not merely unset: JUCE then opens ":0.0", and any X server there (another job's Xvfb)
        # would host the run and end it when it goes away.
        env DISPLAY=:none HOME="$home" "$tool" --strictness-level 10 --skip-gui-tests "$@" \
            --validate "$bundle" >"$logs/$name.log" 2>&1 || status=$?
    fi
    rm -rf "$home"
    return $status
}

# run NAME DISPLAY(display|no) ARGS...: one run, and a second one only after the first hit a known
# fault of the validator itself.
run() {
    local name=$1
    local start=$SECONDS status=0 flaw
    rm -f "$logs/$name-first.log"
    attempt "$@" || status=$?
    if [ $status -ne 0 ]; then
        if ! flaw=$(bash "$repo/scripts/pluginval-known-flaw.sh" "$logs/$name.log"); then
            fail "$name" $status $start
            return
        fi
        mv "$logs/$name.log" "$logs/$name-first.log"
        echo "pluginval $name: first run hit pluginval's own known flaw ($flaw); log kept at" \
            "$logs/$name-first.log; running it again"
        flaky=$((flaky + 1))
        status=0
        attempt "$@" || status=$?
        if [ $status -ne 0 ]; then
            fail "$name" $status $start
            return
        fi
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

[ $flaky -eq 0 ] || echo "pluginval: $flaky run(s) hit a known flaw of pluginval and were run again (see the -first logs)"
echo "pluginval: $passes passed, $failures failed"
[ $failures -eq 0 ]
