#pragma once
// A fixed ring of plain values between one producer thread and one consumer thread, without a lock
// or an allocation on either side: the audio thread hands requests to a background thread through
// it. A push into a full ring fails (the producer decides what that means); nothing blocks.

#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

template <typename T, size_t Capacity>
class SpscRing
{
    static_assert(std::is_trivially_copyable_v<T>, "the ring copies plain values");
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "a power of two");

public:
    // Producer only.
    bool push(const T& value) noexcept
    {
        const size_t head = written.load(std::memory_order_relaxed);
        if (head - taken.load(std::memory_order_acquire) >= Capacity)
            return false;
        slots[head & (Capacity - 1)] = value;
        written.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer only.
    bool pop(T& value) noexcept
    {
        const size_t tail = taken.load(std::memory_order_relaxed);
        if (tail == written.load(std::memory_order_acquire))
            return false;
        value = slots[tail & (Capacity - 1)];
        taken.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Either side: a moment's view.
    bool isEmpty() const noexcept
    {
        return taken.load(std::memory_order_acquire) == written.load(std::memory_order_acquire);
    }

private:
    std::array<T, Capacity> slots {};
    std::atomic<size_t> written { 0 };
    std::atomic<size_t> taken { 0 };
};
