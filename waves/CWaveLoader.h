#pragma once
// The per-layer wave loader: selects a wave bank and wave and swaps a new set in.

#include <juce_core/juce_core.h>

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
};
