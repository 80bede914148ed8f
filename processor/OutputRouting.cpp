/*
 * Maps each of the four layers to the first channel of a stereo pair in the host buffer, then
 * writes the master and layer signals for a span of samples. The map comes either from a packed
 * layout by channel count or from the processor's enabled buses.
 */
#include "processor/OutputRouting.h"

#include <juce_audio_processors/juce_audio_processors.h>

LayerChannels contiguousLayerChannels(int numChannels)
{
    LayerChannels channels {};
    for (int layer = 0; layer < int(channels.size()); ++layer)
    {
        // Layers follow the master pair: layer 0 at channels 2-3, layer 1 at 4-5; with six
        // channels, layers 2 and 3 get -1.
        const int first = 2 * layer + 2;
        channels[size_t(layer)] = first + 1 < numChannels ? first : -1;
    }
    return channels;
}

LayerChannels activeLayerChannels(const juce::AudioProcessor& processor, int numChannels)
{
    LayerChannels channels {};
    for (int layer = 0; layer < int(channels.size()); ++layer)
    {
        const int bus = layer + 1;
        const auto* output = processor.getBus(false, bus);
        int first = -1;
        if (output != nullptr && output->isEnabled() && output->getNumberOfChannels() == 2)
        {
            first = processor.getChannelIndexInProcessBlockBuffer(false, bus, 0);
            // Channels 0 and 1 carry the master, and a pair whose right channel lies past the
            // buffer cannot be written.
            if (first < 2 || first + 1 >= numChannels)
                first = -1;
        }
        channels[size_t(layer)] = first;
    }
    return channels;
}

void routeToOutputs(juce::AudioBuffer<float>& buffer, int start, int n, const RenderedSignals& signals,
                    const LayerChannels& layerChannels)
{
    const int channels = buffer.getNumChannels();
    if (n <= 0 || channels == 0)
        return;
    if (channels < 2)
    {
        // A one-channel buffer gets left plus right summed, and no layer output.
        buffer.copyFrom(0, start, signals.masterL, n);
        buffer.addFrom(0, start, signals.masterR, n);
        return;
    }
    buffer.copyFrom(0, start, signals.masterL, n);
    buffer.copyFrom(1, start, signals.masterR, n);
    for (int ch = 2; ch < channels; ++ch)
        buffer.clear(ch, start, n);
    for (size_t layer = 0; layer < layerChannels.size(); ++layer)
    {
        const int first = layerChannels[layer];
        // Checked again against this buffer's channel count, since the map may have been built for
        // a different count.
        if (first < 2 || first + 1 >= channels)
            continue;
        buffer.copyFrom(first, start, signals.layers[2 * layer], n);
        buffer.copyFrom(first + 1, start, signals.layers[2 * layer + 1], n);
    }
}
