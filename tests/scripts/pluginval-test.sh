#!/usr/bin/env bash
# Runs scripts/pluginval.sh with a fake validator in a scratch copy of the repository's layout and
# checks its verdict. The fake prints a real log of the plug-in's validation and exits with its
# status: the first FAILING calls end in "Fuzz parameters" with the watchdog's "Timeout after
# 30 secs" (status 1), the later ones pass. Such a log looks the same whether the validator's code
# or the plug-in's hung, so a failed run must fail the whole and is never made again.
#
#   bash tests/scripts/pluginval-test.sh PLUGINVAL_SCRIPT FIXTURE_DIR
set -uo pipefail
script=$1
fixtures=$(cd "$2" && pwd)

table=(
    # case                       failing calls  expected status  calls
    "every-run-passes            0              0                4"
    "first-run-hangs-then-passes 1              1                4"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
for row in "${table[@]}"; do
    read -r name failing expected calls <<<"$row"
    repo="$scratch/$name"
    mkdir -p "$repo/scripts" "$repo/build/HalvexaPro_artefacts/VST3/HalvexaPro64.vst3"
    cp "$script" "$repo/scripts/pluginval.sh"
    fake="$repo/pluginval"
    cat >"$fake" <<EOF
#!/usr/bin/env bash
count=\$(cat "$repo/calls" 2>/dev/null || echo 0)
echo \$((count + 1)) >"$repo/calls"
if [ "\$count" -lt $failing ]; then
    cat "$fixtures/fuzz-parameters-timeout.log"
    exit 1
fi
cat "$fixtures/passed.log"
EOF
    chmod +x "$fake"

    status=0
    # One seed: the default order and one random order, each with and without a display.
    bash "$repo/scripts/pluginval.sh" "$fake" 1 >"$repo/output" 2>&1 || status=$?
    made=$(cat "$repo/calls" 2>/dev/null || echo 0)
    if [ $status -eq "$expected" ] && [ "$made" -eq "$calls" ]; then
        echo "ok    $name: status $status, $made validator runs"
    else
        echo "FAIL  $name: status $status (expected $expected), $made validator runs (expected $calls)"
        sed 's/^/      /' "$repo/output"
        failures=$((failures + 1))
    fi
done

[ $failures -eq 0 ]
