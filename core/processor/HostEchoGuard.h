#pragma once
// Recognises a value that a host hands back after a state restore has replaced it.
//
// JUCE's VST3 host keeps a value that the plug-in reports from a thread other than the host's own
// message thread, and hands it back to the controller on its next timer tick. With no editor
// open, every report comes from such a thread. When a state restore on the host's thread falls in
// between (a host that hands over a queued program change as it restores a state is enough), that
// tick brings the replaced program's value after the restored one and would overwrite it, in the
// restored program itself. The restore's own report cannot overtake it: a wrapper passes nothing
// on while it restores a state.
//
// So values reported shortly before a restore are armed when the restore begins; the first value
// the host then hands over for such a parameter is an echo if it is exactly the armed value and
// no longer the current one. Anything else the host hands over disarms the parameter: what
// follows it is the host's own. Lock-free, any thread (a host may hand values over on its audio
// thread).

#include <atomic>
#include <cstdint>
#include <memory>

class HostEchoGuard
{
public:
    // How long after a report its echo may still arrive, and after a restore the echo is looked for.
    static constexpr int64_t kWindowMilliseconds = 1000;

    explicit HostEchoGuard(int parameterCount)
        : count(parameterCount), slots(std::make_unique<Slot[]>(size_t(parameterCount > 0 ? parameterCount : 0)))
    {
    }

    // The host was told `value` for parameter `index` at `now`.
    void reported(int index, float value, int64_t now)
    {
        if (!isIndex(index))
            return;
        auto& slot = slots[size_t(index)];
        slot.reportedValue.store(value, std::memory_order_relaxed);
        slot.reportedAt.store(now, std::memory_order_release);
    }

    // A state restore begins: every value reported within the window may still come back.
    void restoreBegins(int64_t now)
    {
        for (int index = 0; index < count; ++index)
        {
            auto& slot = slots[size_t(index)];
            const int64_t at = slot.reportedAt.load(std::memory_order_acquire);
            if (at == kNever || now - at > kWindowMilliseconds)
                continue;
            slot.armedValue.store(slot.reportedValue.load(std::memory_order_relaxed), std::memory_order_relaxed);
            slot.armedUntil.store(now + kWindowMilliseconds, std::memory_order_release);
        }
    }

    // True if `value`, handed over by the host for parameter `index` whose value is now `current`,
    // is the echo of a report that a restore has replaced. Disarms the parameter either way.
    bool isStaleEcho(int index, float value, float current, int64_t now)
    {
        if (!isIndex(index))
            return false;
        auto& slot = slots[size_t(index)];
        const int64_t until = slot.armedUntil.exchange(kNever, std::memory_order_acq_rel);
        if (until == kNever || now > until)
            return false;
        return value == slot.armedValue.load(std::memory_order_relaxed) && value != current;
    }

private:
    static constexpr int64_t kNever = INT64_MIN;

    struct Slot
    {
        std::atomic<float> reportedValue { 0.0f };
        std::atomic<int64_t> reportedAt { kNever };
        std::atomic<float> armedValue { 0.0f };
        std::atomic<int64_t> armedUntil { kNever };
    };

    bool isIndex(int index) const { return index >= 0 && index < count; }

    const int count;
    std::unique_ptr<Slot[]> slots;
};
