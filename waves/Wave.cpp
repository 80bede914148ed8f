/*
 * Allocates a wave's two sample buffers, repeats the file-rate data around a loop so it continues
 * the loop before upsampling, copies the loop guard after upsampling, and turns root key, fine
 * tune and rates into the playback step.
 */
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
    // aligned_alloc needs a size that is a multiple of the alignment, so the byte count is rounded
    // up to 32; only the bytes in use are zeroed.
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
    // Example: root key 60, fine tune 0, file rate 22050 and output rate 44100 give 1 × (44100 /
    // 44100) = 1 doubled-rate sample per output sample, times pitchFactor.
    increment = std::pow(2.0f, (60.0f - key) / 12.0f) * (2.0f * float(sampleRate) / outputRate) * pitchFactor;
}

void Wave::fillAroundLoop(uint32_t start, uint32_t end)
{
    int16_t* data = rawData();
    const uint32_t length = end - start;
    for (uint32_t i = 0; i < wavelayout::kLeadIn; ++i)
        data[end + i] = data[start + i % length];
    if (start == 0)
        for (uint32_t i = 0; i < wavelayout::kLeadIn; ++i)
            data[-1 - int64_t(i)] = data[end - 1 - i % length];
}

void Wave::copyLoopGuard()
{
    // The loop points are doubled-rate, so the file-frame threshold is doubled before the
    // comparison.
    if (int64_t(firstLoop.loopEnd) - firstLoop.loopStart < 2 * int64_t(wavelayout::kGuardedLoopFrames))
        return;
    std::memmove(samples.get() + firstLoop.loopEnd, samples.get() + firstLoop.loopStart,
                 wavelayout::kSpareSamples * sizeof(int16_t));
}
