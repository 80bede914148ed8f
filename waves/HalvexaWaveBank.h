#pragma once
// The wave bank the program ships as code: "Halvexa Waves.hwb", a ZIP archive of single-cycle
// waves and a few short looped samples, all computed here (at build time, see tools/wavebank).
// Written into "Waves" at start-up when it is missing.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

constexpr const char* kHalvexaWaveBankName = "Halvexa Waves";

// The names of its waves, in archive order.
juce::StringArray halvexaWaveNames();

// The archive's bytes.
juce::MemoryBlock makeHalvexaWaveBank();

// The same bytes as the build computed them and compiled them in: computing them takes a first
// start about 50 ms of sines.
juce::MemoryBlock builtHalvexaWaveBank();

// Writes "<wavesFolder>/Halvexa Waves.hwb" (the built bytes) when nothing of that name is there.
// True when the bank is there afterwards.
bool installHalvexaWaveBank(const juce::File& wavesFolder);

// A 16-bit mono WAV: a "smpl" chunk with rootKey and, when loopEnd > loopStart, one loop (file
// frames, end inclusive); with singleCycle a "smpl" chunk without loops, which marks the data as
// one cycle.
struct WavLayout
{
    int sampleRate = 44100;
    bool singleCycle = false;
    int rootKey = 60;
    int loopStart = 0;
    int loopEnd = 0;
};
juce::MemoryBlock makeWav16(const std::vector<int16_t>& samples, const WavLayout& layout);
