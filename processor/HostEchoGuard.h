#pragma once
// Recognises a value that a host hands back after a state restore has replaced it.
//
// JUCE's VST3 host keeps a value that the plug-in reports from a thread other than the host's own
// message thread, and hands it back to the controller on its next timer tick. When a state restore
// on the host's thread falls in between (a host that hands over a queued program change as it
// restores a state is enough: the program's values are reported while the restore runs), that
// tick brings the replaced program's value after the restored one and would overwrite it, in the
// restored program itself. The restore's own report cannot overtake it: a wrapper passes nothing
// on while it restores a state.
//
// Decided by order alone: a value reported and not yet handed back may still come back; a restore
// arms every such value; the first value the host then hands over for an armed parameter is an
// echo if it is exactly the armed value and no longer the current one. Anything the host hands
// over ends the watch on that parameter: what follows it is the host's own.
//
// Every watch also ends at a state save, the host event after which nothing reported earlier can
// come back: hosts hand over what they queued before they save (JUCE's flushes its queue), so a
// host that writes the armed value itself after a save is heard. Process calls end nothing: JUCE's
// host hands a queued value back on its own timer, and runs any number of process calls before
// that tick (a validator's background thread ran 25 between a report and its echo).
//
// Lock-free, any thread (a host may hand values over on its audio thread).

#include <atomic>
#include <cstdint>
#include <memory>

class HostEchoGuard
{
public:
    explicit HostEchoGuard(int parameterCount)
        : count(parameterCount), slots(std::make_unique<Slot[]>(size_t(parameterCount > 0 ? parameterCount : 0)))
    {
    }

    // The host was told `value` for parameter `index`.
    void reported(int index, float value)
    {
        if (!isIndex(index))
            return;
        auto& slot = slots[size_t(index)];
        slot.reportedValue.store(value, std::memory_order_relaxed);
        slot.reportedIn.store(epoch.load(std::memory_order_acquire), std::memory_order_relaxed);
        slot.awaited.store(true, std::memory_order_release);
    }

    // A state restore replaces the values: every report that may still come back is watched. An
    // armed value stays armed: the restore's own report does not take the echo's place in the
    // host's queue (a wrapper passes nothing on while it restores).
    void restoreBegins()
    {
        for (int index = 0; index < count; ++index)
        {
            auto& slot = slots[size_t(index)];
            if (slot.armed.load(std::memory_order_acquire) && !isSettled(slot.armedIn.load(std::memory_order_relaxed)))
                continue;
            const uint64_t reportedIn = slot.reportedIn.load(std::memory_order_relaxed);
            if (!slot.awaited.load(std::memory_order_acquire) || isSettled(reportedIn))
                continue;
            slot.armedValue.store(slot.reportedValue.load(std::memory_order_relaxed), std::memory_order_relaxed);
            slot.armedIn.store(reportedIn, std::memory_order_relaxed);
            slot.armed.store(true, std::memory_order_release);
        }
    }

    // The host has handed over everything it had queued (it saves the state): nothing can echo.
    void hostHasSettled() { settleThrough(epoch.fetch_add(1, std::memory_order_acq_rel)); }

    // A value reported for parameter `index` came straight back while it was being reported (a
    // wrapper's own copy taking it): the host holds it, so whatever it queued before is gone.
    void reportHandedBack(int index)
    {
        if (isIndex(index))
            endWatch(slots[size_t(index)]);
    }

    // True if `value`, handed over by the host for parameter `index` whose value is now `current`,
    // is the echo of a report that a restore has replaced. Ends the watch on the parameter.
    bool isStaleEcho(int index, float value, float current)
    {
        if (!isIndex(index))
            return false;
        auto& slot = slots[size_t(index)];
        if (!endWatch(slot) || isSettled(slot.armedIn.load(std::memory_order_relaxed)))
            return false;
        return value == slot.armedValue.load(std::memory_order_relaxed) && value != current;
    }

private:
    struct Slot
    {
        std::atomic<float> reportedValue { 0.0f };
        std::atomic<uint64_t> reportedIn { 0 };  // the epoch of the last report
        std::atomic<bool> awaited { false };     // reported and not handed back since
        std::atomic<float> armedValue { 0.0f };
        std::atomic<uint64_t> armedIn { 0 };     // the epoch of the armed report
        std::atomic<bool> armed { false };
    };

    bool isIndex(int index) const { return index >= 0 && index < count; }

    bool isSettled(uint64_t reportedIn) const { return reportedIn <= settled.load(std::memory_order_acquire); }

    // Reports made in `reportedEpoch` or before cannot come back any more.
    void settleThrough(uint64_t reportedEpoch)
    {
        uint64_t known = settled.load(std::memory_order_relaxed);
        while (known < reportedEpoch && !settled.compare_exchange_weak(known, reportedEpoch, std::memory_order_acq_rel))
        {
        }
    }

    // The host handed something over for the slot: nothing before it is awaited. True if it was armed.
    static bool endWatch(Slot& slot)
    {
        slot.awaited.store(false, std::memory_order_release);
        return slot.armed.exchange(false, std::memory_order_acq_rel);
    }

    const int count;
    std::unique_ptr<Slot[]> slots;
    // Counts the host's state saves; a report belongs to the epoch it was made in.
    std::atomic<uint64_t> epoch { 1 };
    // Reports of this epoch and before have come back, or never will.
    std::atomic<uint64_t> settled { 0 };
};
