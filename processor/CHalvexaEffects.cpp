// The processor's rate-dependent set-up.

#include "processor/CHalvexa.h"
#include "processor/HostRate.h"
#include "processor/ProcessWide.h"

#include <algorithm>
#include <cstring>
#include <mutex>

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
    const int fs = internalRateAsInteger(getSampleRate(), processWide().settings.renderQuality);
    {
        // Shared by every processor: written only when the rate asks for other values, one
        // processor at a time, so that others building or playing at the same rate never see a
        // write. Taken before the render lock: constructions hold it while they take theirs.
        const auto coefficients = softFilterCoefficientsFor(fs);
        const std::lock_guard<std::mutex> shared(processWideSetUpMutex());
        auto& current = processWide().softFilter;
        if (std::memcmp(&current, &coefficients, sizeof(coefficients)) != 0)
            current = coefficients;
    }

    // Message thread only. A modulated chorus may need a longer ring at the new rate: the lock keeps
    // the audio thread out while it is replaced.
    const juce::ScopedLock lock(renderLock);

    const float r = getInternalSampleRate();
    layers.setSampleRate(int(r));
    for (auto& loader : waveLoaders)
        loader.setSampleRate(r);
    blockRenderer.setInternalRate(fs);
}
