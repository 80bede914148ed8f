#!/usr/bin/env bash
# Runs scripts/pluginval-known-flaw.sh over the logs in tests/fixtures/pluginval and compares what
# it names (or "-" for no match) with the table below.
#
#   bash tests/scripts/pluginval-known-flaw-test.sh CHECK_SCRIPT FIXTURE_DIR
#
# The fixtures are real pluginval 1.0.3 logs of this plug-in, cut to their first lines and their
# last, except the ones marked "made": those change a real log in the one way the case needs.
set -uo pipefail
check=$1
fixtures=$2

table=(
    # log                                       expected
    "fuzz-parameters-timeout.log                parameter-tests-watchdog"
    "fuzz-parameters-mutex-abort.log            message-manager-lock"
    "fuzz-parameters-system-error-abort.log     message-manager-lock"
    "automatable-parameters-robust-abort.log    message-manager-lock"
    "parameters-robust-abort-display.log        message-manager-lock"
    # made: tpp.c's assertion, as glibc words it, in place of pthread_mutex_lock.c's
    "fuzz-parameters-tpp-abort.log              message-manager-lock"
    "passed.log                                 -"
    "state-not-restored.log                     -"
    # made: the watchdog in "Fuzz parameters" after a test has already failed
    "fuzz-parameters-timeout-after-failure.log  -"
    "parameters-timeout.log                     parameter-tests-watchdog"
    "automatable-parameters-timeout.log         parameter-tests-watchdog"
    # made: the watchdog in a test that does not ask for parameter texts
    "state-restoration-timeout.log              -"
    # made: the same abort while another test runs
    "plugin-state-mutex-abort.log               -"
    # made: the abort with a backtrace, in the crash handler's form, through HalvexaPro64.so
    "fuzz-parameters-abort-in-plugin.log        -"
    "segfault-after-last-test.log               -"
    "x-connection-broken.log                    -"
)

failures=0
for row in "${table[@]}"; do
    read -r log expected <<<"$row"
    status=0
    got=$(bash "$check" "$fixtures/$log") || status=$?
    if [ "$expected" = - ]; then
        [ $status -eq 1 ] && [ -z "$got" ] && result=ok || result=FAIL
    else
        [ $status -eq 0 ] && [ "$got" = "$expected" ] && result=ok || result=FAIL
    fi
    echo "$result  $log: expected $expected, got ${got:--} (status $status)"
    [ $result = ok ] || failures=$((failures + 1))
done

# Every fixture is in the table, so none is left unchecked.
for file in "$fixtures"/*.log; do
    name=$(basename "$file")
    if ! printf '%s\n' "${table[@]}" | grep -q "^$name "; then
        echo "FAIL  $name: not in the table"
        failures=$((failures + 1))
    fi
done

[ $failures -eq 0 ]
