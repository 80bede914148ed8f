// The built VST3 loaded through JUCE's own VST3 hosting, as a host loads it.

#include "support/PluginHost.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(Vst3Host, DescribesAnInstrument)
{
    ScopedTestHome home;
    const auto d = describeHalvexaVst3();
    EXPECT_EQ(d.name, "Halvexa Pro");
    EXPECT_TRUE(d.isInstrument);
    EXPECT_EQ(d.pluginFormatName, "VST3");
    EXPECT_TRUE(d.category.contains("Instrument")) << d.category;
    EXPECT_TRUE(d.category.contains("Synth")) << d.category;
}

TEST(Vst3Host, HasFiveStereoOutputsAndPlaysANote)
{
    ScopedTestHome home;
    juce::String error;
    auto plugin = loadHalvexaVst3(48000.0, 512, error);
    ASSERT_NE(plugin, nullptr) << error;

    EXPECT_EQ(plugin->getBusCount(true), 0);
    ASSERT_EQ(plugin->getBusCount(false), 5);
    const char* names[] = { "Master", "Layer A", "Layer B", "Layer C", "Layer D" };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(plugin->getBus(false, i)->getName(), names[i]);
        EXPECT_EQ(plugin->getBus(false, i)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    }
    EXPECT_TRUE(plugin->acceptsMidi());
    // The layer buses start inactive: a host routes the master pair alone until asked for more.
    EXPECT_EQ(plugin->getTotalNumOutputChannels(), 2);
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(plugin->getBus(false, i)->isEnabled()) << i;
    ASSERT_TRUE(plugin->enableAllBuses());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(plugin->getBus(false, i)->getNumberOfChannels(), 2) << i;

    // Half a second of note 69 as a host plays it: the master and layer A's pair carry its pitch.
    plugin->prepareToPlay(48000.0, 512);
    const int channels = plugin->getTotalNumOutputChannels();
    ASSERT_EQ(channels, 10);
    std::vector<std::vector<float>> rendered(static_cast<size_t>(channels));
    juce::AudioBuffer<float> buffer(channels, 512);
    for (int block = 0; block < 47; ++block)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, 69, uint8_t(100)), 10);
        plugin->processBlock(buffer, midi);
        for (int ch = 0; ch < channels; ++ch)
            rendered[size_t(ch)].insert(rendered[size_t(ch)].end(), buffer.getReadPointer(ch), buffer.getReadPointer(ch) + 512);
    }
    plugin->releaseResources();

    for (const auto& channel : rendered)
        for (float v : channel)
            ASSERT_TRUE(std::isfinite(v));
    for (int ch : { 0, 1, 2, 3 })
        EXPECT_NEAR(measureFrequency(rendered[size_t(ch)], 48000.0, 4800), 439.94, 0.5) << "channel " << ch;
    for (int ch : { 4, 5, 6, 7, 8, 9 })
        EXPECT_EQ(*std::max_element(rendered[size_t(ch)].begin(), rendered[size_t(ch)].end()), 0.0f) << ch;
}

TEST(Vst3Host, AFreshInstanceSoundsFromItsFirstBlock)
{
    // As a host warms an instrument up: load, prepare, a note at sample 0 of the very first block,
    // with a buffer of the main pair alone and with one of every output the plug-in has.
    ScopedTestHome home;
    for (const bool mainPairOnly : { true, false })
    {
        juce::String error;
        auto plugin = loadHalvexaVst3(44100.0, 512, error);
        ASSERT_NE(plugin, nullptr) << error;
        plugin->prepareToPlay(44100.0, 512);
        juce::AudioBuffer<float> buffer(mainPairOnly ? 2 : plugin->getTotalNumOutputChannels(), 512);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0);
        plugin->processBlock(buffer, midi);
        EXPECT_GT(buffer.getMagnitude(0, 0, 512), 1e-4f) << (mainPairOnly ? "main pair" : "all outputs");
        plugin->releaseResources();
    }
}
