#include "waves/Wave.h"

#include <cmath>
#include <cstring>
#include <new>

bool Wave::allocateSamples(uint32_t frames)
{
    samples.reset(new (std::nothrow) int16_t[size_t(frames) + kSpareSamples]());
    numFrames = samples != nullptr ? frames : 0;
    return samples != nullptr;
}

bool Wave::allocateRawSamples(uint32_t frames)
{
    rawSamples.reset();
    if (frames > wavelayout::kMaxFrames)
        return false;
    const size_t bytes = (size_t(frames) + wavelayout::kLeadIn + wavelayout::kTail) * sizeof(int16_t);
    auto* block = static_cast<int16_t*>(std::aligned_alloc(32, (bytes + 31) & ~size_t(31)));
    if (block == nullptr)
        return false;
    std::memset(block, 0, bytes);
    rawSamples.reset(block);
    return true;
}

void Wave::updateIncrement(float outputRate)
{
    const float key = float(smplHeader.rootKey) + fineTune;
    increment = std::pow(2.0f, (60.0f - key) / 12.0f) * (2.0f * float(sampleRate) / outputRate) * pitchFactor;
}
