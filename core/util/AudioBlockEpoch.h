#pragma once
// Tells the threads that replace what the audio thread reads (a wave set, say) when the old object
// can go, without the audio thread ever waiting for them.
//
// The audio thread counts up once as a block begins and once as it ends, so an odd count means a
// block is running. A writer first exchanges the pointer, then takes the count as its mark: an
// even mark means no block that could have read the old pointer is still running (a block that
// begins later reads the new one); an odd mark means the running block may still use the old
// object, until the count has moved on. Every access is sequentially consistent, so the writer's
// exchange and the audio thread's count and pointer reads fall in one order.

#include <atomic>
#include <cstdint>

class AudioBlockEpoch
{
public:
    // Audio thread, around every block that reads the shared pointers.
    void blockBegins() noexcept { count.fetch_add(1, std::memory_order_seq_cst); }
    void blockEnds() noexcept { count.fetch_add(1, std::memory_order_seq_cst); }

    // Writer, after its exchange.
    uint64_t mark() const noexcept { return count.load(std::memory_order_seq_cst); }
    // True once no block that may have read what was replaced at `marked` is still running.
    bool hasPassed(uint64_t marked) const noexcept
    {
        return (marked & 1) == 0 || count.load(std::memory_order_seq_cst) != marked;
    }

private:
    std::atomic<uint64_t> count { 0 };
};
