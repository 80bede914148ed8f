#include "waves/Wave.h"

#include <cmath>

void Wave::allocateSamples(uint32_t frames)
{
    numFrames = frames;
    samples.reset(new int16_t[size_t(frames) + kSpareSamples]());
}

void Wave::updateIncrement(float outputRate)
{
    const float key = float(smplHeader.rootKey) + fineTune;
    increment = std::pow(2.0f, (60.0f - key) / 12.0f) * (2.0f * float(sampleRate) / outputRate) * pitchFactor;
}
