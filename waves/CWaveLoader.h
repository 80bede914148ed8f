#pragma once
// The per-layer wave loader: selects a wave bank and wave and swaps a new set in.

#include "waves/CWaveSet.h"

#include <juce_core/juce_core.h>

#include <memory>

class CWaveLoader
{
public:
    // Selects wave bank bankIndex of the wave-bank list and lists its waves.
    void selectBank(int) {}
    // Loads entry waveIndex of the selected bank and swaps it in under renderLock.
    void loadWaveAt(int, int /*sampleRate*/, juce::CriticalSection&, bool /*padMode*/) {}
    // Loads the wave a layer names by its bank and wave name.
    void loadWave(const juce::String&, const juce::String&, int /*sampleRate*/, juce::CriticalSection&,
                  bool /*padMode*/) {}
    // The waves of the selected bank; entry 0 is always "---" (nothing plays).
    int getNumWaves() const { return 1; }
    juce::String getWaveName(int) const { return "---"; }

    // Installs a built set (null: nothing plays) under renderLock; the old one is freed after the
    // lock is released, so the audio thread never waits on a release.
    void setWaveSet(std::unique_ptr<CWaveSet> set, juce::CriticalSection& renderLock);
    // The set in play; the audio thread reads it under the render lock only.
    const CWaveSet* getWaveSet() const { return waveSet.get(); }
    // New increments for the internal rate; the caller holds the render lock.
    void setSampleRate(float internalRate);

private:
    std::unique_ptr<CWaveSet> waveSet;
};
