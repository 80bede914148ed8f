// The built VST3 loaded through JUCE's own VST3 hosting, as a host loads it.

#include "support/PluginHost.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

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

TEST(Vst3Host, HasFiveStereoOutputsAndPlaysABlock)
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
        EXPECT_EQ(plugin->getBus(false, i)->getNumberOfChannels(), 2);
    }
    EXPECT_TRUE(plugin->acceptsMidi());

    plugin->prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(plugin->getTotalNumOutputChannels(), 512);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 69, uint8_t(100)), 10);
    midi.addEvent(juce::MidiMessage::noteOff(1, 69), 400);
    plugin->processBlock(buffer, midi);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE(std::isfinite(buffer.getSample(ch, i)));
    plugin->releaseResources();
}
