#pragma once
// A rendered PAD wave on disk: 44.1 kHz, mono, 16-bit, kWaveLength frames.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Each sample times 32768, truncated toward zero and held to the 16-bit range.
std::vector<int16_t> quantisePadWave(const std::vector<float>& wave);

// Writes the samples as a WAV file through a temporary beside file, renamed over it when complete,
// so neither a failed write nor another process rendering the same wave leaves a torn file. False
// when anything fails.
bool writePadWav(const juce::File& file, const std::vector<int16_t>& samples);
