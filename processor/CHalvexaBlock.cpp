// Block processing: the block's MIDI events are taken over into fixed slots, sorted by position and
// applied at their sample positions while the block renderer renders the block in segments between
// them.

#include "processor/CHalvexa.h"

#include "core/bank/RecordRepair.h"
#include "processor/HostRate.h"
#include "processor/OutputRouting.h"
#include "processor/ProcessWide.h"

#include <algorithm>

void CHalvexa::prepareBlockBuffers(int maxHostBlock)
{
    const juce::ScopedLock lock(renderLock);
    blockRenderer.prepare(maxHostBlock);
    padQueue.ensureStorageAllocated(kPadQueueCapacity);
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
    if (!lock.isLocked() || blockRenderer.pieceCapacity() <= 0)
    {
        for (int i = 0; i < eventCount; ++i)
            events[size_t(i)].position = 0;
        buffer.clear();
        return;
    }

    sortEventsByPosition(events, eventCount);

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
    const int reported = dispatchEvent(event);
    applyAftertouchSource(event);
    if (reported >= 0)
        notifyParameterChanged(reported);
}

float CHalvexa::masterVolume()
{
    // The editor writes the field directly; a value outside the knob never reaches the output.
    return safeMasterVolume(bank->globals.masterVolume);
}

void CHalvexa::takeMidiOutput(juce::MidiBuffer& midi)
{
    uint8_t controller = 0, value = 0;
    while (midiOutQueue.pop(controller, value))
        if (midiOut != 0)
            midi.addEvent(juce::MidiMessage::controllerEvent(1, controller, value), 0);
}
