#pragma once
// Recognises a value that a host hands back after a state restore has replaced it.
//
// JUCE's VST3 host keeps a value that the plug-in reports from a thread other than the host's own
// message thread, and hands it back to the controller on its next timer tick. When a state restore
// on the host's thread falls in between (a host that hands over a queued program change as it
// restores a state is enough: the program's values are reported while the restore waits), that
// tick brings the replaced program's value after the restored one and would overwrite it, in the
// restored program itself. The restore's own report cannot overtake it: a wrapper passes nothing
// on while it restores a state.
//
// Decided by order alone: a value reported and not yet handed back is pending; a restore arms
// every pending value; the first value the host then hands over for an armed parameter is an
// echo if it is exactly the armed value and no longer the current one. Anything the host hands
// over ends the watch on that parameter: what follows it is the host's own. A state save ends
// every watch, since hosts hand over what they queued before they save (JUCE's flushes its queue
// first). Lock-free, any thread (a host may hand values over on its audio thread).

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
        // An armed value stays armed: the restore's own report does not take the echo's place in
        // the host's queue (a wrapper passes nothing on while it restores).
        int idle = kIdle;
        slot.state.compare_exchange_strong(idle, kPending, std::memory_order_acq_rel);
    }

    // A state restore replaces the values: every report still pending may come back.
    void restoreBegins()
    {
        for (int index = 0; index < count; ++index)
        {
            auto& slot = slots[size_t(index)];
            int expected = kPending;
            if (slot.state.load(std::memory_order_acquire) == kPending)
            {
                slot.armedValue.store(slot.reportedValue.load(std::memory_order_relaxed), std::memory_order_relaxed);
                slot.state.compare_exchange_strong(expected, kArmed, std::memory_order_acq_rel);
            }
        }
    }

    // The host has handed over everything it had queued (it saves the state): nothing can echo.
    void hostHasSettled()
    {
        for (int index = 0; index < count; ++index)
            slots[size_t(index)].state.store(kIdle, std::memory_order_release);
    }

    // A value reported for parameter `index` came straight back while it was being reported (a
    // wrapper's own copy taking it): the host holds it, so whatever it queued before is gone.
    void reportHandedBack(int index)
    {
        if (isIndex(index))
            slots[size_t(index)].state.store(kIdle, std::memory_order_release);
    }

    // True if `value`, handed over by the host for parameter `index` whose value is now `current`,
    // is the echo of a report that a restore has replaced. Ends the watch on the parameter.
    bool isStaleEcho(int index, float value, float current)
    {
        if (!isIndex(index))
            return false;
        auto& slot = slots[size_t(index)];
        if (slot.state.exchange(kIdle, std::memory_order_acq_rel) != kArmed)
            return false;
        return value == slot.armedValue.load(std::memory_order_relaxed) && value != current;
    }

private:
    static constexpr int kIdle = 0;
    static constexpr int kPending = 1;
    static constexpr int kArmed = 2;

    struct Slot
    {
        std::atomic<float> reportedValue { 0.0f };
        std::atomic<float> armedValue { 0.0f };
        std::atomic<int> state { kIdle };
    };

    bool isIndex(int index) const { return index >= 0 && index < count; }

    const int count;
    std::unique_ptr<Slot[]> slots;
};
