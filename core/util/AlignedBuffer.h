#pragma once
// A 32-byte aligned block of floats, sized on the message thread and reused on the audio thread.

#include <cstdlib>
#include <cstring>
#include <memory>

class AlignedBuffer
{
public:
    // Grows to at least n floats (contents zeroed when it grows); never shrinks.
    void reserve(int n)
    {
        if (n <= capacity)
            return;
        const size_t bytes = (size_t(n) * sizeof(float) + 31) & ~size_t(31);
        float* block = static_cast<float*>(std::aligned_alloc(32, bytes));
        if (block == nullptr)
            return;
        std::memset(block, 0, bytes);
        storage.reset(block);
        capacity = n;
    }

    float* data() { return storage.get(); }
    const float* data() const { return storage.get(); }
    int size() const { return capacity; }

private:
    struct Free { void operator()(float* p) const { std::free(p); } };
    std::unique_ptr<float, Free> storage;
    int capacity = 0;
};
