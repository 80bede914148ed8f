#pragma once
// Where the rendered signals go: the mix to the master pair (both summed into a one-channel
// buffer), each layer to its own bus's pair when the host has that bus active; every other channel
// is cleared.

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace juce
{
class AudioProcessor;
}

struct RenderedSignals
{
    const float* masterL;
    const float* masterR;
    std::array<const float*, 8> layers;   // left and right of layers A..D
};

// First channel in the host buffer of each layer's pair, -1 for a layer whose bus is inactive or
// missing from the buffer.
using LayerChannels = std::array<int, 4>;

// The pairs of a buffer that holds the master and then as many layer pairs as fit, in order.
LayerChannels contiguousLayerChannels(int numChannels);
// The pairs of the processor's active layer buses (buses 1..4) in a buffer of numChannels.
LayerChannels activeLayerChannels(const juce::AudioProcessor& processor, int numChannels);

// Writes n samples starting at sample start of buffer.
void routeToOutputs(juce::AudioBuffer<float>& buffer, int start, int n, const RenderedSignals& signals,
                    const LayerChannels& layerChannels);
inline void routeToOutputs(juce::AudioBuffer<float>& buffer, int start, int n, const RenderedSignals& signals)
{
    routeToOutputs(buffer, start, n, signals, contiguousLayerChannels(buffer.getNumChannels()));
}
