// Block processing: the block's MIDI events are taken over into fixed slots, sorted by position and
// applied at their sample positions while the block is rendered in segments between them.

#include "core/processor/CHalvexa.h"

#include "core/bank/RecordRepair.h"
#include "core/processor/HostRate.h"
#include "core/processor/OutputRouting.h"
#include "core/processor/ProcessWide.h"
#include "core/util/Random15.h"

#include <algorithm>

void CHalvexa::prepareBlockBuffers(int maxHostBlock)
{
    const juce::ScopedLock lock(renderLock);
    blockBuffers.reserve(maxHostBlock);
    prepareResamplers(blockBuffers.internalCapacity);
    heldNotes.reserve(128);
    padQueue.ensureStorageAllocated(kPadQueueCapacity);
    midiOutBuffer.ensureSize(4096);
}

void CHalvexa::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    if (auto* host = getPlayHead())
        if (const auto position = host->getPosition())
        {
            positionInfo.bpm = position->getBpm().orFallback(0.0);
            positionInfo.isPlaying = position->getIsPlaying();
            positionInfo.ppqPosition = position->getPpqPosition().orFallback(0.0);
            positionInfo.timeInSamples = position->getTimeInSamples().orFallback(0);
            if (const auto sig = position->getTimeSignature())
            {
                positionInfo.timeSigNumerator = sig->numerator;
                positionInfo.timeSigDenominator = sig->denominator;
            }
        }

    // Events that waited from a block that could not render come first, at position 0.
    eventCount = copyMidiEvents(midi, events, eventCount);
    midi.clear();

    // Another thread holds the lock only to swap the program or a wave set; rather than wait for
    // it, this block stays silent and its events are applied at the start of the next one. (The
    // same happens should the work buffers never have been allocated.)
    const juce::ScopedTryLock lock(renderLock);
    if (!canRenderAtHostRate(getSampleRate()))
    {
        // Nothing renders at a rate the engine does not support; the events are dropped.
        eventCount = 0;
        buffer.clear();
        return;
    }
    if (!lock.isLocked() || blockBuffers.hostCapacity <= 0)
    {
        for (int i = 0; i < eventCount; ++i)
            events[size_t(i)].position = 0;
        buffer.clear();
        return;
    }

    sortEventsByPosition(events, eventCount);

    const int n = buffer.getNumSamples();
    float* masterL = blockBuffers.masterL.data();
    float* masterR = blockBuffers.masterR.data();
    RenderedSignals signals { masterL, masterR, {} };
    for (size_t i = 0; i < signals.layers.size(); ++i)
        signals.layers[i] = blockBuffers.layers[i].data();

    // A host block longer than announced is rendered in pieces of the prepared size.
    int nextEvent = 0;
    int start = 0;
    do
    {
        const int length = std::min(blockBuffers.hostCapacity, n - start);
        for (size_t i = 0; i < layerOutputs.size(); ++i)
        {
            layerOutputs[i] = blockBuffers.layers[i].data();
            juce::FloatVectorOperations::clear(layerOutputs[i], length);
        }
        renderBlock(masterL, masterR, length, start, nextEvent, start + length >= n);
        routeToOutputs(buffer, start, length, signals);
        start += length;
    } while (start < n);

    int sounding = 0;
    for (const auto& voice : *voices)
        sounding += voice.ampEnv.stage != 0 ? 1 : 0;
    soundingVoices = uint8_t(std::min(sounding, 255));
    eventCount = 0;

    takeMidiOutput(midi, n);
}

void CHalvexa::renderBlock(float* masterL, float* masterR, int n, int firstSample, int& nextEvent, bool lastPiece)
{
    blockSeed = processRandom().draw();
    juce::FloatVectorOperations::clear(masterL, n);
    juce::FloatVectorOperations::clear(masterR, n);

    int prev = 0;
    const auto renderUpTo = [&](int p) {
        if (p <= prev)
            return;
        renderSegment(masterL + prev, masterR + prev, p - prev);
        for (auto& out : layerOutputs)
            out += p - prev;
        samplesRendered += p - prev;
        prev = p;
    };

    for (; nextEvent < eventCount; ++nextEvent)
    {
        const MidiEventSlot& event = events[size_t(nextEvent)];
        const int offset = event.position - firstSample;
        if (offset >= n && !lastPiece)
            break;
        // Positions outside the block are applied at its nearest end.
        renderUpTo(juce::jlimit(prev, n, offset));
        const int reported = dispatchEvent(event);
        applyAftertouchSource(event);
        if (reported >= 0)
            notifyParameterChanged(reported);
    }
    renderUpTo(n);
}

void CHalvexa::renderSegment(float* outL, float* outR, int n)
{
    switch (processWide().settings.renderQuality)
    {
        case 1: renderAllLayers(outL, outR, n); break;
        case 2: renderResampled(outL, outR, n, 2 * n, 1); break;
        case 0: renderResampled(outL, outR, n, n / 2, 2); break;
        default: break;
    }
}

void CHalvexa::renderResampled(float* outL, float* outR, int n, int internalLength, int mode)
{
    const auto hostOutputs = layerOutputs;
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        layerOutputs[size_t(2 * layer)] = resamplerInput(layer + 1, 0);
        layerOutputs[size_t(2 * layer + 1)] = resamplerInput(layer + 1, 1);
    }
    renderAllLayers(resamplerInput(0, 0), resamplerInput(0, 1), internalLength);
    resampleToHost(0, mode, outL, outR, n);
    for (int layer = 0; layer < kNumLayers; ++layer)
        resampleToHost(layer + 1, mode, hostOutputs[size_t(2 * layer)], hostOutputs[size_t(2 * layer + 1)], n);
    layerOutputs = hostOutputs;
}

void CHalvexa::renderAllLayers(float* outL, float* outR, int n)
{
    rateScale = 44100.0f / getInternalSampleRate();
    juce::FloatVectorOperations::clear(outL, n);
    juce::FloatVectorOperations::clear(outR, n);
    for (int layer = 0; layer < kNumLayers; ++layer)
        renderLayer(outL, outR, n, layer);
    // The editor writes the field directly; a value outside the knob never reaches the output.
    const float volume = safeMasterVolume(bank->globals.masterVolume);
    juce::FloatVectorOperations::multiply(outL, volume * volume, n);
    juce::FloatVectorOperations::multiply(outR, volume * volume, n);
    applyMasterDcBlocker(outL, outR, n);
}

void CHalvexa::takeMidiOutput(juce::MidiBuffer& midi, int n)
{
    if (midiOut != 0)
        for (const auto meta : midiOutBuffer)
            midi.addEvent(meta.data, meta.numBytes, juce::jlimit(0, std::max(n - 1, 0), meta.samplePosition));
    midiOutBuffer.clear();
}
