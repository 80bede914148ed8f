#pragma once
// Drives a processor offline: MIDI in, audio out, block by block as a host would.

#include "core/processor/CHalvexa.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <utility>
#include <vector>

struct RenderRequest
{
    double sampleRate = 44100.0;
    int blockSize = 512;
    int renderQuality = 1;          // 0 half rate, 1 host rate, 2 double rate
    double seconds = 1.0;
    juce::MidiMessageSequence midi; // time stamps in seconds
    std::vector<std::pair<int, float>> parameters; // host index, value 0..1
};

struct RenderResult
{
    juce::AudioBuffer<float> audio; // every output channel of the processor
    juce::String error;             // empty on success
};

// A note from start for length seconds.
void addNote(juce::MidiMessageSequence& midi, int note, int velocity, double start, double length, int channel = 1);

RenderResult renderOffline(CHalvexa& processor, const RenderRequest& request);
