/*
 * Runs a render request through a processor as a host would: after the rate, block size and length
 * are checked, the quality and parameters are set, the processor is prepared as non-real-time, and
 * fixed-size blocks carrying the MIDI events that fall in them are processed and copied into one
 * buffer of all output channels. The former real-time flag is restored at the end.
 */
#include "tools/OfflineRender.h"

#include "core/util/Random15.h"
#include "processor/HostRate.h"
#include "processor/ProcessWide.h"
#include "tools/InOrderMidiBuffer.h"

#include <algorithm>
#include <cmath>

double longestRenderSeconds(double sampleRate)
{
    // At 96000 Hz the frame cap allows 28,800,000 / 96,000 = 300 s; at 44100 Hz it allows about
    // 653 s, so 600 s holds.
    return std::min(kMaxRenderSeconds, kMaxRenderFrames / sampleRate);
}

void addNote(juce::MidiMessageSequence& midi, int note, int velocity, double start, double length, int channel)
{
    midi.addEvent(juce::MidiMessage::noteOn(channel, note, uint8_t(velocity)), start);
    midi.addEvent(juce::MidiMessage::noteOff(channel, note), start + length);
    midi.updateMatchedPairs();
}

RenderResult renderOffline(CHalvexa& processor, const RenderRequest& request)
{
    RenderResult result;
    // !(seconds >= 0.0) also refuses NaN, which fails every comparison.
    if (!isSupportedHostRate(request.sampleRate) || request.blockSize <= 0 || request.blockSize > kMaxRenderBlockSize
        || !(request.seconds >= 0.0))
    {
        result.error = "bad rate, block size or length";
        return result;
    }
    if (request.seconds > longestRenderSeconds(request.sampleRate))
    {
        result.error = "the render would last " + juce::String(request.seconds, 1) + " s; at most "
                       + juce::String(int(kMaxRenderSeconds)) + " s and " + juce::String(int64_t(kMaxRenderFrames))
                       + " frames are rendered";
        return result;
    }

    processWide().settings.renderQuality = uint8_t(juce::jlimit(0, 2, request.renderQuality));
    const auto& parameters = processor.getParameters();
    for (const auto& [index, value] : request.parameters)
    {
        if (index < 0 || index >= parameters.size())
        {
            result.error = "no parameter " + juce::String(index);
            return result;
        }
        parameters[index]->setValue(value);
    }

    // The layer buses start inactive; enabled before preparing, as a host routes them.
    if (request.allOutputs)
        processor.enableAllBuses();
    const int channels = processor.getTotalNumOutputChannels();
    // Rounded up so a part frame still gets one: 1.0001 s at 48000 Hz is 48005 frames.
    const int total = int(std::ceil(request.seconds * request.sampleRate));
    const bool wasNonRealtime = processor.isNonRealtime();
    processor.setNonRealtime(true);
    processor.setRateAndBufferSizeDetails(request.sampleRate, request.blockSize);
    processor.prepareToPlay(request.sampleRate, request.blockSize);
    result.audio.setSize(channels, total);
    result.audio.clear();
    // Seeded after preparing, so the first block starts from the seed.
    if (request.randomSeed)
        processRandom().seed(*request.randomSeed);

    juce::AudioBuffer<float> block(channels, request.blockSize);
    juce::MidiBuffer midi;
    InOrderMidiBuffer blockEvents(midi);
    // Carries over between blocks: events are taken in the sequence's order, once each.
    int nextEvent = 0;
    for (int start = 0; start < total; start += request.blockSize)
    {
        const int n = std::min(request.blockSize, total - start);
        block.setSize(channels, n, false, false, true);
        block.clear();
        blockEvents.clear();
        for (; nextEvent < request.midi.getNumEvents(); ++nextEvent)
        {
            const auto& message = request.midi.getEventPointer(nextEvent)->message;
            // In double: a time stamp far beyond the render must not overflow an int.
            const double position = std::round(message.getTimeStamp() * request.sampleRate);
            if (!(position < double(start + n)))
                break;
            // At 44100 Hz with blocks of 512, an event at 0.02 s rounds to frame 882 and goes into
            // the block from 512 at offset 370; a time that rounds before the block's start goes
            // at offset 0.
            blockEvents.add(message, std::max(0, int(position) - start));
        }
        processor.processBlock(block, midi);
        for (int ch = 0; ch < channels; ++ch)
            result.audio.copyFrom(ch, start, block, ch, 0, n);
    }
    processor.releaseResources();
    processor.setNonRealtime(wasNonRealtime);
    return result;
}
