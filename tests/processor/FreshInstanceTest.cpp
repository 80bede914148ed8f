// A host warms an instrument up by playing from the very first block it processes: a fresh
// instance must sound from that block on.

#include "processor/CHalvexa.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
float peakOf(const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        peak = std::max(peak, buffer.getMagnitude(ch, 0, buffer.getNumSamples()));
    return peak;
}
} // namespace

TEST(FreshInstance, SoundsFromTheFirstProcessedBlock)
{
    ScopedTestHome home;
    struct Case { double rate; int block; };
    for (const auto c : { Case { 44100.0, 512 }, Case { 48000.0, 64 }, Case { 96000.0, 2048 } })
    {
        CHalvexa synth;
        synth.prepareToPlay(c.rate, c.block);
        juce::AudioBuffer<float> buffer(synth.getTotalNumOutputChannels(), c.block);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0);
        synth.processBlock(buffer, midi);
        EXPECT_GT(peakOf(buffer), 1e-4f) << c.rate << " Hz, block " << c.block;
    }
}
