#pragma once
// Where the rendered signals go: the mix to channels 0/1 (both summed into a one-channel buffer),
// layer k to channels 2k+2/2k+3 when both exist; every other channel is cleared.

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

struct RenderedSignals
{
    const float* masterL;
    const float* masterR;
    std::array<const float*, 8> layers;   // left and right of layers A..D
};

// Writes n samples starting at sample start of buffer.
void routeToOutputs(juce::AudioBuffer<float>& buffer, int start, int n, const RenderedSignals& signals);
