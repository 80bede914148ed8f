#!/usr/bin/env bash
# Names the fault of pluginval 1.0.3 itself that a failed run's log shows, if it is one of the two
# we have caught with nothing of ours on the stack. Both come from JUCE 7.0.5's MessageManager::Lock,
# which the validator's VST3 host takes for every parameter text it asks for on its test thread
# (thousands in "Parameters", "Automatable Parameters" and "Fuzz parameters"): its message thread
# can still be signalling a lock that the test thread has already destroyed, and then either
#
#   parameter-tests-watchdog  blocks on that dead lock, while the test thread waits for the message
#                             thread: nothing is logged after one of those three tests starts until
#                             the validator's own watchdog writes "*** FAILED: Timeout after 30 secs"
#                             and ends the process (PluginsUnitTestRunner::run). Stacks taken during
#                             such hangs show the validator's message thread blocked in that lock and
#                             every thread of the plug-in idle;
#   message-manager-lock      or the process aborts in that lock during one of those three tests:
#                             the log ends with one of glibc's assertions about a mutex that is no
#                             longer one (pthread_mutex_lock.c, tpp.c), or with the std::system_error
#                             (EINVAL) that std::mutex throws for it; under xvfb-run its shell then
#                             adds "Aborted".
#
#   bash scripts/pluginval-known-flaw.sh LOG
#
# Prints the name and exits 0 on a match; exits 1 for anything else. Neither fault leaves a
# backtrace in the log (the validator installs its crash handler only in its GUI), so a match rests
# on the test that was running, on the log ending right after that test started, and on nothing
# else having failed: any "!!! Test" or "FAILED!!" line, any other FAILED line, any mention of
# HalvexaPro64.so, the same endings in another test, a timeout in any other test, or any other
# abort message is a real failure.
set -euo pipefail
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: pluginval-known-flaw.sh LOG" >&2
    exit 2
fi

# Blank lines carry nothing; a carriage return is not part of a line.
mapfile -t lines < <(tr -d '\r' <"$1" | grep -v '^[[:space:]]*$' || true)
n=${#lines[@]}
[ "$n" -ge 2 ] || exit 1

failed=0
for line in "${lines[@]}"; do
    case "$line" in
        *HalvexaPro64.so*|'!!! '*|*FAILED*) failed=$((failed + 1)) ;;
    esac
done
# Each fault ends the log right after the test's start, and is its only failure.
running=''
for ((i = n - 1; i >= 0; --i)); do
    if [[ "${lines[i]}" == 'Starting tests in: pluginval / '*'...' ]]; then
        running=${lines[i]#Starting tests in: pluginval / }
        running=${running%...}
        break
    fi
done
after=$((n - 1 - i))

case "$running" in
    'Parameters'|'Automatable Parameters'|'Fuzz parameters') ;;
    *) exit 1 ;;
esac
if [ "$after" -eq 1 ] && [ "$failed" -eq 1 ] && [ "${lines[n - 1]}" = '*** FAILED: Timeout after 30 secs' ]; then
    echo parameter-tests-watchdog
    exit 0
fi
[ "$failed" -eq 0 ] || exit 1
# xvfb-run's shell reports the signal its child died of.
case "${lines[n - 1]}" in
    'Aborted'|'Aborted (core dumped)') n=$((n - 1)) after=$((after - 1)) ;;
esac
# glibc's words, as its assert() prints them for this program.
asserts=(
    "pthread_mutex_lock\.c:[0-9]+: _*pthread_mutex_lock: Assertion \`mutex->__data\.__owner == 0' failed\."
    "pthread_mutex_lock\.c:[0-9]+: __pthread_mutex_lock_full: Assertion \`e != ESRCH \|\| !robust' failed\."
    "tpp\.c:[0-9]+: __pthread_tpp_change_priority: Assertion \`new_prio == -1 \|\| \(new_prio >= fifo_min_prio && new_prio <= fifo_max_prio\)' failed\."
)
if [ "$after" -eq 1 ]; then
    for pattern in "${asserts[@]}"; do
        whole="^pluginval: (\.\./nptl/)?$pattern\$"
        if [[ "${lines[n - 1]}" =~ $whole ]]; then
            echo message-manager-lock
            exit 0
        fi
    done
fi
if [ "$after" -eq 2 ] && [ "${lines[n - 2]}" = "terminate called after throwing an instance of 'std::system_error'" ] \
    && [ "${lines[n - 1]}" = '  what():  Invalid argument' ]; then
    echo message-manager-lock
    exit 0
fi
exit 1
