// Block processing: the block's MIDI events are taken over into fixed slots, sorted by position and
// applied at their sample positions while the block renderer renders the block in segments between
// them. The audio thread takes no lock here and never waits in real time: other threads replace
// the bank's records field by field and wave sets by pointer exchange (AudioBlockEpoch), and hand
// the voices' silencing to the next block. In non-realtime processing it waits for the loads that
// host calls and its own events started before it renders what follows them.

#include "processor/CHalvexa.h"

#include "core/bank/RecordRepair.h"
#include "core/util/RelaxedAtomic.h"
#include "processor/HostRate.h"
#include "processor/OutputRouting.h"
#include "processor/ProcessWide.h"

#include <algorithm>

void CHalvexa::prepareBlockBuffers(int maxHostBlock)
{
    // Hosts never prepare while they process.
    blockRenderer.prepare(maxHostBlock);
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

    if (!canRenderAtHostRate(getSampleRate()))
    {
        // Nothing renders at a rate the engine does not support; the events are dropped.
        eventCount = 0;
        buffer.clear();
        return;
    }
    if (blockRenderer.pieceCapacity() <= 0)
    {
        // Never prepared: the events wait for the first block that renders.
        for (int i = 0; i < eventCount; ++i)
            events[size_t(i)].position = 0;
        buffer.clear();
        return;
    }

    // A host's program call or state restore just before this block started loads of its own.
    if (isNonRealtime())
        waitForWaveLoads();

    sortEventsByPosition(events, eventCount);
    audioEpoch.blockBegins();
    if (soundOffRequested.exchange(false, std::memory_order_acq_rel))
        silenceNow();
    // Read once: a host's program call during the block takes effect with the next one, after the
    // silence it asks for.
    renderProgram = currentProgram.load(std::memory_order_acquire);

    const int n = buffer.getNumSamples();
    RenderedSignals signals { blockRenderer.masterLeft(), blockRenderer.masterRight(), {} };
    for (size_t i = 0; i < signals.layers.size(); ++i)
        signals.layers[i] = blockRenderer.layerOutput(int(i));

    const auto layerChannels = activeLayerChannels(*this, buffer.getNumChannels());
    // A host block longer than announced is rendered in pieces of the prepared size.
    nextEvent = 0;
    int start = 0;
    do
    {
        const int length = std::min(blockRenderer.pieceCapacity(), n - start);
        blockRenderer.renderPiece(*this, length, start, start + length >= n, processWide().settings.renderQuality);
        routeToOutputs(buffer, start, length, signals, layerChannels);
        start += length;
    } while (start < n);

    const int sounding = notes.sounding.count(voices->data());
    soundingVoices = uint8_t(std::min(sounding, 255));
    eventCount = 0;
    audioEpoch.blockEnds();
    // A wave set replaced while this block ran can go now: its loader's thread frees it.
    for (int layer = 0; layer < kNumLayers; ++layer)
        if (waveLoaders[size_t(layer)].hasRetiredSets())
            waveQueues[size_t(layer)]->requestFromAudioThread();

    takeMidiOutput(midi);
}

bool CHalvexa::nextEventPosition(int& position)
{
    if (nextEvent >= eventCount)
        return false;
    position = events[size_t(nextEvent)].position;
    return true;
}

void CHalvexa::applyNextEvent()
{
    const MidiEventSlot& event = events[size_t(nextEvent++)];
    eventStartedLoad = false;
    const int reported = dispatchEvent(event);
    applyAftertouchSource(event);
    if (reported >= 0)
        notices->parameterChanged(reported);
    if (eventStartedLoad)
        waitForLoadsOfEvent();
}

void CHalvexa::waitForLoadsOfEvent()
{
    if (!isNonRealtime())
        return;
    // Nothing the waited-for threads do waits for this one: they swap what it reads without it.
    waitForWaveLoads();
}

float CHalvexa::masterVolume()
{
    // The editor writes the field directly; a value outside the knob never reaches the output.
    return safeMasterVolume(loadRelaxed(bank->globals.masterVolume));
}

void CHalvexa::takeMidiOutput(juce::MidiBuffer& midi)
{
    uint8_t controller = 0, value = 0;
    while (midiOutQueue.pop(controller, value))
        if (midiOut != 0)
            midi.addEvent(juce::MidiMessage::controllerEvent(1, controller, value), 0);
}
