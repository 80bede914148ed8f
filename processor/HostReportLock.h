#pragma once
// Orders what the host is told against the calls that replace the values it is told about.
//
// A report reads a parameter's value and hands it to the host (through a wrapper on the message
// thread, or straight to a VST3 host's handler). A host call that replaces the program (state
// restore, program chunk, program call) may run meanwhile on the host's own thread and report the
// new values itself before it returns. Without an order between the two, a report that read the
// old value before the replacement could reach the host after it and leave the host holding a
// value that no longer plays. Each report, from its read to its return, and each replacement of
// the values hold this lock; so a report carries either the old value and arrives first, or the
// new one.
//
// Never taken on the audio thread. Re-entrant: a host may call back into the processor from
// within a report on the same thread.

#include <juce_core/juce_core.h>

#include <atomic>

class HostReportLock
{
public:
    void enter() const noexcept
    {
        if (section.tryEnter())
            return;
        waiting.fetch_add(1);
        section.enter();
        waiting.fetch_sub(1);
    }
    void exit() const noexcept { section.exit(); }

    // Threads held up at enter() now: lets a test see a replacement wait for a report on its way.
    int threadsWaiting() const noexcept { return waiting.load(); }

private:
    juce::CriticalSection section;
    mutable std::atomic<int> waiting { 0 };
};

using ScopedHostReportLock = juce::GenericScopedLock<HostReportLock>;
