#include "core/engine/EngineData.h"

#include "core/tables/BuiltInWavetables.h"

#include <sys/mman.h>

#include <cstdint>

EngineData& engineData()
{
    // Never destroyed: loader and PAD threads may still read it while the process exits.
    static auto& data = *new EngineData;
    return data;
}

void resetEngineDataForTesting()
{
    engineData() = EngineData {};
}

namespace
{
// 32 MiB that a start fills at once: in 2 MiB pages it costs a handful of page faults instead of
// eight thousand, and the oscillators' reads across levels miss the TLB less. Zero until filled;
// kept for the life of the process (the audio threads may read it until the very end).
float* allocateWaveTableImage()
{
    constexpr size_t hugePage = size_t(2) << 20;
    constexpr size_t bytes = size_t(kWaveDatSize);
    void* mapped = ::mmap(nullptr, bytes + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return new float[kWaveImageFloats]();
    const auto aligned = (reinterpret_cast<uintptr_t>(mapped) + hugePage - 1) & ~uintptr_t(hugePage - 1);
    auto* image = reinterpret_cast<float*>(aligned);
#ifdef MADV_HUGEPAGE
    // Whole huge pages only: the 8 KiB past 32 MiB stay small, so nothing more is resident.
    ::madvise(image, bytes / hugePage * hugePage, MADV_HUGEPAGE);  // a hint; small pages work too
#endif
    return image;
}
} // namespace

float* waveTableImage()
{
    static float* const image = allocateWaveTableImage();
    return image;
}

float* noiseTable()
{
    static float table[kNoiseTableSize];
    return table;
}

VoiceEngineView currentVoiceEngine()
{
    const EngineData& data = engineData();
    return { waveTableImage(), noiseTable(), &data.softFilter, data.settings.hqDistortion != 0 };
}
