#include "waves/SampleMemory.h"

#include "waves/CWaveSet.h"

#include <algorithm>
#include <unordered_set>

uint32_t framesWithin(uint64_t bytes)
{
    const uint64_t empty = countedWaveBytes(0);
    if (bytes < empty)
        return 0;
    return uint32_t(std::min<uint64_t>((bytes - empty) / (2 * sizeof(int16_t)), wavelayout::kMaxFrames));
}

uint64_t setSampleBytes(const CWaveSet& set)
{
    std::unordered_set<const int16_t*> counted;
    uint64_t bytes = 0;
    for (const auto& wave : set.waves)
    {
        if (wave == nullptr)
            continue;
        bytes += kWaveOverheadBytes;
        if (wave->samples != nullptr && counted.insert(wave->samples.get()).second)
            bytes += (uint64_t(wave->numFrames) + wavelayout::kSpareSamples) * sizeof(int16_t);
    }
    return bytes;
}

uint64_t SampleMemoryBudget::available(uint64_t heldByCaller) const
{
    const uint64_t others = held.load() - std::min(heldByCaller, held.load());
    return others >= limit ? 0 : std::min(limit - others, kMaxLayerSampleBytes);
}

void SampleMemoryBudget::replace(uint64_t from, uint64_t to)
{
    // from is what the same loader reported before, so the sum never goes below zero.
    held.fetch_add(to);
    held.fetch_sub(from);
}
