/*
 * Copies the mix and layer signals into the host buffer, summing the mix on one channel and
 * clearing channels without a complete pair or a layer signal.
 */
#include "core/processor/OutputRouting.h"

void routeToOutputs(juce::AudioBuffer<float>& buffer, int start, int n, const RenderedSignals& signals)
{
    const int channels = buffer.getNumChannels();
    if (n <= 0 || channels == 0)
        return;
    if (channels < 2)
    {
        buffer.copyFrom(0, start, signals.masterL, n);
        buffer.addFrom(0, start, signals.masterR, n);
        return;
    }
    buffer.copyFrom(0, start, signals.masterL, n);
    buffer.copyFrom(1, start, signals.masterR, n);
    for (int ch = 2; ch < channels; ++ch)
    {
        // For example, a 5-channel buffer gets layer A on channels 2 and 3 but clears channel 4,
        // since channel 5 is missing.
        const int pairStart = ch & ~1;
        const bool pairExists = pairStart + 1 < channels;
        const size_t layerChannel = size_t(ch - 2);
        if (pairExists && layerChannel < signals.layers.size())
            buffer.copyFrom(ch, start, signals.layers[layerChannel], n);
        else
            buffer.clear(ch, start, n);
    }
}
