#pragma once
// The voices of the pool that may sound: the allocator marks every voice it starts, and a walk
// drops each marked voice it finds idle. A block then visits the voices that sound, in pool order,
// instead of all 128 of the pool for every layer.

#include "core/voice/CVoice.h"

#include <array>
#include <cstdint>

class SoundingVoices
{
public:
    static constexpr int kCapacity = 128;

    void mark(int index) { bits[size_t(index >> 6)] |= uint64_t(1) << (index & 63); }

    // Calls visit(voice) for each sounding voice of pool (kCapacity voices) in pool order; marked
    // voices found idle are dropped first. visit may stop the voice it is given.
    template <typename Visit>
    void forEach(CVoice* pool, Visit&& visit)
    {
        for (size_t word = 0; word < bits.size(); ++word)
            for (uint64_t rest = bits[word]; rest != 0; rest &= rest - 1)
            {
                const int bit = __builtin_ctzll(rest);
                CVoice& voice = pool[word * 64 + size_t(bit)];
                if (!voice.isSounding())
                    bits[word] &= ~(uint64_t(1) << bit);
                else
                    visit(voice);
            }
    }

    int count(CVoice* pool)
    {
        int n = 0;
        forEach(pool, [&n](CVoice&) { ++n; });
        return n;
    }

private:
    std::array<uint64_t, kCapacity / 64> bits {};
};
