// The starter bank's PAD program selected through JUCE's VST3 hosting with no editor open and an
// empty PAD cache, under a display: the host's program change returns before the set is rendered,
// the process lives on while blocks are processed, and once the set is in, it sounds at pitch.

#include "support/MessageLoopWait.h"
#include "support/PluginHost.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace
{
constexpr int kPadOrganProgram = 16;
constexpr double kRate = 44100.0;
constexpr int kBlock = 512;

void processBlock(juce::AudioPluginInstance& plugin, juce::MidiBuffer& midi)
{
    juce::AudioBuffer<float> buffer(plugin.getTotalNumOutputChannels(), kBlock);
    buffer.clear();
    plugin.processBlock(buffer, midi);
}

// One second of note 69 from a fresh note-on, the left channel.
std::vector<float> renderNote(juce::AudioPluginInstance& plugin)
{
    std::vector<float> out;
    juce::AudioBuffer<float> buffer(plugin.getTotalNumOutputChannels(), kBlock);
    for (int block = 0; block < int(kRate) / kBlock; ++block)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, 69, uint8_t(100)), 0);
        plugin.processBlock(buffer, midi);
        out.insert(out.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + kBlock);
    }
    juce::MidiBuffer off;
    off.addEvent(juce::MidiMessage::allNotesOff(1), 0);
    processBlock(plugin, off);
    return out;
}

// The fundamental's band stands well above the neighbouring semitones, as a PAD set plays it.
bool soundsAtPitch(const std::vector<float>& out, double hz)
{
    const std::vector<float> tail(out.begin() + std::ptrdiff_t(out.size() / 2), out.end());
    if (!allFinite(tail) || rms(tail) < 0.01)
        return false;
    const double centre = magnitudeAt(tail, hz, kRate);
    return centre > 5.0 * magnitudeAt(tail, hz * std::pow(2.0, -1.0 / 12.0), kRate)
           && centre > 5.0 * magnitudeAt(tail, hz * std::pow(2.0, 1.0 / 12.0), kRate);
}
} // namespace

TEST(Vst3PadProgram, SelectedThroughTheHostWithoutAnEditorRendersInTheBackground)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (the test command starts one)";
    ScopedTestHome home;
    juce::String error;
    auto plugin = loadHalvexaVst3(kRate, kBlock, error);
    ASSERT_NE(plugin, nullptr) << error;
    plugin->prepareToPlay(kRate, kBlock);
    ASSERT_EQ(plugin->getProgramName(kPadOrganProgram), "PAD Organ");
    const auto map = home.dataFolder().getChildFile("Cache/PADCacheEco/Halvexa Waves/Organ/ps.sfz");
    ASSERT_FALSE(map.existsAsFile());

    // The host's program change, handed to the plug-in as the host does (a state save flushes it).
    plugin->setCurrentProgram(kPadOrganProgram);
    juce::MemoryBlock flushed;
    plugin->getStateInformation(flushed);
    EXPECT_FALSE(map.existsAsFile()) << "the host's program change waited for the render";

    // The host goes on processing while the set renders; the message loop runs as a host's does.
    int blocks = 0;
    ASSERT_TRUE(runMessagesUntil([&] {
        if (map.existsAsFile())
            return true;
        juce::MidiBuffer midi;
        processBlock(*plugin, midi);
        ++blocks;
        return false;
    })) << "no PAD set after " << blocks << " blocks";
    EXPECT_GT(blocks, 0);

    // The set is swapped in once its files are read; from then on a note plays it.
    EXPECT_TRUE(waitUntil([&] { return soundsAtPitch(renderNote(*plugin), 440.0); })) << "no note at pitch";
    EXPECT_EQ(plugin->getCurrentProgram(), kPadOrganProgram);
    plugin->releaseResources();
}
