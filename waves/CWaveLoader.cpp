#include "waves/CWaveLoader.h"

void CWaveLoader::setWaveSet(std::unique_ptr<CWaveSet> set, juce::CriticalSection& renderLock)
{
    {
        const juce::ScopedLock lock(renderLock);
        waveSet.swap(set);
    }
    set.reset();
}

void CWaveLoader::setSampleRate(float internalRate)
{
    if (waveSet != nullptr)
        waveSet->setSampleRate(internalRate);
}
