// Block rendering: segments between events, the render quality's resampling, the master volume and
// DC blocker.

#include "core/render/BlockRenderer.h"

#include "core/util/Random15.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

// Indices 0..4 are the master resampler and the four layer resamplers, and each is sized to the
// internal capacity.
void BlockRenderer::prepare(int maxHostBlock)
{
    buffers.reserve(maxHostBlock);
    int held = buffers.internalCapacity;
    for (int index = 0; index <= 4; ++index)
    {
        resampler(index).setBufferSize(buffers.internalCapacity);
        held = std::min(held, resampler(index).getBufferSize());
    }
    // Should an allocation have failed, blocks are rendered in pieces the resamplers can hold.
    buffers.internalCapacity = std::min(buffers.internalCapacity, held);
    // Host capacity stays at half of what every resampler holds, because the double-rate quality
    // needs 2n internal samples.
    buffers.hostCapacity = std::min(buffers.hostCapacity, held / 2);
}

// Only the DC blocker takes the internal rate here.
void BlockRenderer::setInternalRate(int internalRate)
{
    dcBlocker.setRate(internalRate);
}

std::array<float*, 4> BlockRenderer::layerScratch()
{
    return { buffers.layerScratch[0].data(), buffers.layerScratch[1].data(), buffers.layerScratch[2].data(),
             buffers.layerScratch[3].data() };
}

// Index 0 or below selects the master resampler; 1..4 select layers A..D, and anything higher maps
// to layer D.
COversampler& BlockRenderer::resampler(int index)
{
    return index <= 0 ? masterOversampler : layerOversamplers[size_t(std::min(index, 4) - 1)];
}

float* BlockRenderer::resamplerInput(int index, int channel)
{
    auto& os = resampler(index);
    return channel == 0 ? os.getInternalLeft() : os.getInternalRight();
}

void BlockRenderer::resampleToHost(int index, int mode, float* outL, float* outR, int n)
{
    auto& os = resampler(index);
    os.setMode(mode);
    os.process(outL, outR, n);
}

void BlockRenderer::renderPiece(BlockSource& source, int n, int firstSample, bool lastPiece, int quality)
{
    // The segments write every sample of the master and layer outputs: nothing is cleared first.
    for (size_t i = 0; i < layerOutputs.size(); ++i)
        layerOutputs[i] = buffers.layers[i].data();
    float* masterL = buffers.masterL.data();
    float* masterR = buffers.masterR.data();

    // A fresh seed is drawn for each piece.
    seed = processRandom().draw();

    int prev = 0;
    // Renders from prev to p, then moves the layer output pointers and the rendered count on by
    // the same amount, so the next segment writes after this one.
    const auto renderUpTo = [&](int p) {
        if (p <= prev)
            return;
        renderSegment(source, masterL + prev, masterR + prev, p - prev, quality);
        for (auto& out : layerOutputs)
            out += p - prev;
        rendered += p - prev;
        prev = p;
    };

    int position = 0;
    while (source.nextEventPosition(position))
    {
        // Event positions are absolute, so the offset is relative to this piece. With firstSample
        // 512 and an event at 600, samples 0..87 render before the event applies.
        const int offset = position - firstSample;
        // An event beyond this piece is left unapplied for a later piece, unless this is the last
        // one.
        if (offset >= n && !lastPiece)
            break;
        // Positions outside the block are applied at its nearest end.
        renderUpTo(juce::jlimit(prev, n, offset));
        source.applyNextEvent();
    }
    // Renders what follows the last applied event, or the whole piece when there were no events.
    renderUpTo(n);
}

void BlockRenderer::renderSegment(BlockSource& source, float* outL, float* outR, int n, int quality)
{
    // Quality 1 renders at the host rate. Quality 2 renders 2n samples and decimates them, and
    // quality 0 renders n/2 and interpolates. For n = 100 that is 200 and 50 internal samples.
    switch (quality)
    {
        case 1: renderAllLayers(source, outL, outR, n); break;
        case 2: renderResampled(source, outL, outR, n, 2 * n, COversampler::kDecimate); break;
        case 0: renderResampled(source, outL, outR, n, n / 2, COversampler::kInterpolate); break;
        default:
            // No such quality renders: the segment stays silent.
            juce::FloatVectorOperations::clear(outL, n);
            juce::FloatVectorOperations::clear(outR, n);
            for (float* out : layerOutputs)
                juce::FloatVectorOperations::clear(out, n);
            break;
    }
}

void BlockRenderer::renderResampled(BlockSource& source, float* outL, float* outR, int n, int internalLength,
                                    int mode)
{
    // The host pointers are saved because the layers must write into the resamplers' inputs. They
    // are restored at the end because renderPiece advances them after each segment.
    const auto hostOutputs = layerOutputs;
    for (int layer = 0; layer < 4; ++layer)
    {
        layerOutputs[size_t(2 * layer)] = resamplerInput(layer + 1, 0);
        layerOutputs[size_t(2 * layer + 1)] = resamplerInput(layer + 1, 1);
    }
    // The mix is rendered into the master resampler's input at the internal length, then master
    // and layers are each resampled back to n host samples.
    renderAllLayers(source, resamplerInput(0, 0), resamplerInput(0, 1), internalLength);
    resampleToHost(0, mode, outL, outR, n);
    for (int layer = 0; layer < 4; ++layer)
        resampleToHost(layer + 1, mode, hostOutputs[size_t(2 * layer)], hostOutputs[size_t(2 * layer + 1)], n);
    layerOutputs = hostOutputs;
}

void BlockRenderer::renderAllLayers(BlockSource& source, float* outL, float* outR, int n)
{
    // The mix is cleared here because renderPiece does not clear the outputs before rendering.
    juce::FloatVectorOperations::clear(outL, n);
    juce::FloatVectorOperations::clear(outR, n);
    for (int layer = 0; layer < 4; ++layer)
        source.renderLayer(layer, outL, outR, layerOutputs[size_t(2 * layer)], layerOutputs[size_t(2 * layer + 1)], n);
    const float volume = source.masterVolume();
    // Volume is applied squared, so a volume of 0.5 gives a gain of 0.25. The DC blocker then sees
    // the scaled mix.
    juce::FloatVectorOperations::multiply(outL, volume * volume, n);
    juce::FloatVectorOperations::multiply(outR, volume * volume, n);
    processDcBlocker(dcBlocker, outL, outR, n);
}
