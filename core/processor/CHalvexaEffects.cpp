// The processor's calls into the effects and the resamplers, and its rate-dependent set-up.

#include "core/processor/CHalvexa.h"
#include "core/processor/HostRate.h"
#include "core/processor/ProcessWide.h"

#include <algorithm>

namespace
{
// The internal rate in whole samples per second: the host rate (44,100 when unknown or
// unsupported) halved or doubled by the render quality.
int internalRateAsInteger(double hostRate, uint8_t quality)
{
    int fs = int(usableHostRate(hostRate));
    if (quality == 0)
        fs /= 2;
    else if (quality == 2)
        fs *= 2;
    return std::max(1, fs);
}
} // namespace

void CHalvexa::updateSampleRate()
{
    // Message thread only. A modulated chorus may need a longer ring at the new rate: the lock keeps
    // the audio thread out while it is replaced.
    const juce::ScopedLock lock(renderLock);

    const float r = getInternalSampleRate();
    layers.setSampleRate(int(r));
    for (auto& loader : waveLoaders)
        loader.setSampleRate(r);

    const int fs = internalRateAsInteger(getSampleRate(), processWide().settings.renderQuality);
    processWide().softFilter = softFilterCoefficientsFor(fs);
    dcBlocker.setRate(fs);
}

void CHalvexa::prepareResamplers(int internalCapacity)
{
    const juce::ScopedLock lock(renderLock);
    int held = internalCapacity;
    for (int index = 0; index <= kNumLayers; ++index)
    {
        resampler(index).setBufferSize(internalCapacity);
        held = std::min(held, resampler(index).getBufferSize());
    }
    // Should an allocation have failed, blocks are rendered in pieces the resamplers can hold.
    blockBuffers.internalCapacity = std::min(blockBuffers.internalCapacity, held);
    blockBuffers.hostCapacity = std::min(blockBuffers.hostCapacity, held / 2);
}

COversampler& CHalvexa::resampler(int index)
{
    return index <= 0 ? masterOversampler : layerOversamplers[size_t(std::min(index, kNumLayers) - 1)];
}

float* CHalvexa::resamplerInput(int index, int channel)
{
    auto& os = resampler(index);
    return channel == 0 ? os.getInternalLeft() : os.getInternalRight();
}

void CHalvexa::resampleToHost(int index, int mode, float* outL, float* outR, int n)
{
    auto& os = resampler(index);
    os.setMode(mode);
    os.process(outL, outR, n);
}

void CHalvexa::applyMasterDcBlocker(float* left, float* right, int n)
{
    processDcBlocker(dcBlocker, left, right, n);
}
