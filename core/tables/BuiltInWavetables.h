#pragma once
// The built-in wavetables of "Cache/Wave.dat", loaded once per process.

#include <juce_core/juce_core.h>

constexpr juce::int64 kWaveDatSize = 33562624;

// Reads the file into the process-wide table when it has exactly kWaveDatSize bytes.
bool loadBuiltInWavetables(const juce::File& waveDat);
