#pragma once
// The voices of the pool that may sound, by layer: the allocator marks every voice it starts on the
// layer it starts it on, and a walk drops each marked voice it finds idle or moved to another
// layer. A layer then visits its own sounding voices, in pool order, instead of all 128 of the pool,
// and a layer without voices touches none.

#include "core/voice/CVoice.h"

#include <array>
#include <cstdint>

class SoundingVoices
{
public:
    static constexpr int kCapacity = 128;
    using Mask = std::array<uint64_t, kCapacity / 64>;

    void mark(int index, int layer)
    {
        if (index >= 0 && index < kCapacity && layer >= 0 && layer < kNumLayers)
            layers[size_t(layer)][size_t(index >> 6)] |= uint64_t(1) << (index & 63);
    }

    // Calls visit(voice) for each sounding voice of the layer in pool (kCapacity voices) order.
    // visit may stop the voice it is given.
    template <typename Visit>
    void forEachOnLayer(CVoice* pool, int layer, Visit&& visit)
    {
        Mask& bits = layers[size_t(layer)];
        for (size_t word = 0; word < bits.size(); ++word)
            for (uint64_t rest = bits[word]; rest != 0; rest &= rest - 1)
            {
                const int bit = __builtin_ctzll(rest);
                CVoice& voice = pool[word * 64 + size_t(bit)];
                if (!voice.isSounding() || voice.layerIndex != layer)
                    bits[word] &= ~(uint64_t(1) << bit);
                else
                    visit(voice);
            }
    }

    // The sounding voices of all layers.
    int count(CVoice* pool)
    {
        int n = 0;
        for (int layer = 0; layer < kNumLayers; ++layer)
            forEachOnLayer(pool, layer, [&n](CVoice&) { ++n; });
        return n;
    }

private:
    std::array<Mask, kNumLayers> layers {};
};
