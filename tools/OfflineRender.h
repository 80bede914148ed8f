#pragma once
// Drives a processor offline: MIDI in, audio out, block by block as a host would.

#include "processor/CHalvexa.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Longest render (ten minutes, and no more frames than ten minutes at 48 kHz) and largest block a
// request may ask for; longer or larger ones are refused before anything is allocated.
constexpr double kMaxRenderSeconds = 600.0;
constexpr double kMaxRenderFrames = 600.0 * 48000.0;
constexpr int kMaxRenderBlockSize = 65536;

struct RenderRequest
{
    double sampleRate = 44100.0;
    int blockSize = 512;
    int renderQuality = 1;          // 0 half rate, 1 host rate, 2 double rate
    double seconds = 1.0;
    juce::MidiMessageSequence midi; // time stamps in seconds
    std::vector<std::pair<int, float>> parameters; // host index, value 0..1
    bool allOutputs = false;        // the four layer pairs after the master pair as well
    // The process's random numbers (the voices' dither and noise, the block seeds that place wave
    // starts, random LFO and arpeggiator steps, the phasers' offsets) start from this seed at the
    // first block: the same request to a processor in the same state renders the same samples.
    std::optional<uint32_t> randomSeed;
};

struct RenderResult
{
    juce::AudioBuffer<float> audio; // every output channel of the processor
    juce::String error;             // empty on success
};

// The longest render at a rate: kMaxRenderSeconds, or fewer when kMaxRenderFrames ends it first.
double longestRenderSeconds(double sampleRate);

// A note from start for length seconds.
void addNote(juce::MidiMessageSequence& midi, int note, int velocity, double start, double length, int channel = 1);

// Renders as a host's export does: the processor is told the processing is not real time until the
// render is done.
// Refuses (with an error text) a rate the processor does not support, a block size outside
// 1..kMaxRenderBlockSize and a length that is negative, not finite or beyond kMaxRenderSeconds or
// kMaxRenderFrames.
RenderResult renderOffline(CHalvexa& processor, const RenderRequest& request);
