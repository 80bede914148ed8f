#pragma once
// Controller messages on their way to the MIDI output: any thread may push (the host's automation
// thread, which in VST3 may be the audio thread, the editor, the MIDI handler), the audio thread
// takes them at the end of a block. Bounded and lock-free: a push neither waits nor allocates, and
// a message that finds the queue full is dropped. (A bounded queue with a sequence number per
// slot, so that producers claim slots with one compare-exchange and the consumer sees only
// completely written ones.)

#include <array>
#include <atomic>
#include <cstdint>

class ControllerQueue
{
public:
    static constexpr uint32_t kCapacity = 1024;   // a power of two

    ControllerQueue()
    {
        for (uint32_t i = 0; i < kCapacity; ++i)
            slots[i].sequence.store(i, std::memory_order_relaxed);
    }

    // False when the queue is full (the message is dropped).
    bool push(uint8_t controller, uint8_t value)
    {
        uint32_t position = tail.load(std::memory_order_relaxed);
        for (;;)
        {
            Slot& slot = slots[position & (kCapacity - 1)];
            const uint32_t sequence = slot.sequence.load(std::memory_order_acquire);
            const auto difference = int32_t(sequence - position);
            if (difference == 0)
            {
                if (tail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
                {
                    slot.controller = controller;
                    slot.value = value;
                    slot.sequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
                return false;
            else
                position = tail.load(std::memory_order_relaxed);
        }
    }

    // Consumer only: the oldest message, or false when none is completely written.
    bool pop(uint8_t& controller, uint8_t& value)
    {
        Slot& slot = slots[head & (kCapacity - 1)];
        if (slot.sequence.load(std::memory_order_acquire) != head + 1)
            return false;
        controller = slot.controller;
        value = slot.value;
        slot.sequence.store(head + kCapacity, std::memory_order_release);
        ++head;
        return true;
    }

    // Consumer only: drops every waiting message.
    void clear()
    {
        uint8_t c = 0, v = 0;
        while (pop(c, v))
        {
        }
    }

    // Consumer only: nothing waiting.
    bool isEmpty() const { return slots[head & (kCapacity - 1)].sequence.load(std::memory_order_acquire) != head + 1; }

private:
    struct Slot
    {
        std::atomic<uint32_t> sequence { 0 };
        uint8_t controller = 0;
        uint8_t value = 0;
    };
    std::array<Slot, kCapacity> slots;
    alignas(64) std::atomic<uint32_t> tail { 0 };
    alignas(64) uint32_t head = 0;
};
