#pragma once
// Notifications made where no listener may be called: on the audio thread (MIDI controllers), or in
// a host's parameter call, which may come on its audio thread. Each is a flag set without a lock;
// the message thread takes them (CHalvexa::deliverPendingNotifications, on the editor's timer) and
// tells the listeners there.

#include <atomic>
#include <cstdint>
#include <memory>

class PendingNotices
{
public:
    // One bit each, in the order the listeners hear them.
    enum Switch : uint32_t
    {
        morphAssign = 1u << 0,
        padMode = 1u << 1,
        octaveShift = 1u << 2,
        layerActivation = 1u << 3,
        soundOff = 1u << 4,  // controller 120: the editor refreshes as after any sound-off
    };

    explicit PendingNotices(int parameterCount)
        : count(parameterCount > 0 ? parameterCount : 0), parameters(std::make_unique<std::atomic<uint8_t>[]>(size_t(count)))
    {
        for (int i = 0; i < count; ++i)
            parameters[size_t(i)].store(0, std::memory_order_relaxed);
    }

    // Any thread.
    void parameterChanged(int index) noexcept
    {
        if (index < 0 || index >= count)
            return;
        parameters[size_t(index)].store(1, std::memory_order_relaxed);
        anyParameter.store(true, std::memory_order_release);
    }
    void switchChanged(Switch which) noexcept { switches.fetch_or(which, std::memory_order_acq_rel); }

    // Message thread: calls changed(index) for every parameter marked since the last call.
    template <typename Callback>
    void takeParameters(Callback&& changed)
    {
        if (!anyParameter.exchange(false, std::memory_order_acq_rel))
            return;
        for (int i = 0; i < count; ++i)
            if (parameters[size_t(i)].exchange(0, std::memory_order_relaxed) != 0)
                changed(i);
    }
    // Message thread: the switches marked since the last call.
    uint32_t takeSwitches() noexcept { return switches.exchange(0, std::memory_order_acq_rel); }

private:
    const int count;
    std::unique_ptr<std::atomic<uint8_t>[]> parameters;
    std::atomic<bool> anyParameter { false };
    std::atomic<uint32_t> switches { 0 };
};
