// The processor's framework answers, buses and rate handling.

#include "processor/CHalvexa.h"
#include "processor/OutputRouting.h"
#include "processor/ProcessWide.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

// For each wrapper and host pair, the processor must offer the listed number of stereo output
// buses and no inputs, with exactly one output bus enabled. Bus 0 is Master in every case, and bus
// 4 is Layer D whenever there is more than one bus.
TEST(Processor, BusesFollowWrapperAndHost)
{
    ScopedTestHome home;
    using H = juce::PluginHostType;
    struct Case { juce::AudioProcessor::WrapperType wrapper; H::HostType host; int buses; int active; };
    // Standalone and Pro Tools get only the master bus, Logic gets 16, and Cubase 10 and an
    // unknown VST3 host get 5.
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_Standalone, H::UnknownHost, 1, 1 },
        { juce::AudioProcessor::wrapperType_VST3, H::AvidProTools, 1, 1 },
        { juce::AudioProcessor::wrapperType_VST3, H::AppleLogic, 16, 1 },
        { juce::AudioProcessor::wrapperType_VST3, H::SteinbergCubase10, 5, 1 },
        { juce::AudioProcessor::wrapperType_VST3, H::UnknownHost, 5, 1 },
    };
    for (const auto& c : cases)
    {
        CHalvexa p(c.wrapper, c.host);
        EXPECT_EQ(p.getBusCount(false), c.buses);
        EXPECT_EQ(p.getBusCount(true), 0);
        int active = 0;
        for (int i = 0; i < p.getBusCount(false); ++i)
        {
            EXPECT_EQ(p.getBus(false, i)->getDefaultLayout(), juce::AudioChannelSet::stereo());
            active += p.getBus(false, i)->isEnabled() ? 1 : 0;
        }
        EXPECT_EQ(active, c.active);
        EXPECT_EQ(p.getBus(false, 0)->getName(), "Master");
        if (c.buses > 1)
        {
            EXPECT_EQ(p.getBus(false, 4)->getName(), "Layer D");
        }
    }
}

// Traced in order: an empty layout fails, one stereo output passes, and a disabled second bus
// still passes. A mono third bus fails. Dropping both extra buses and adding a stereo input also
// fails, so any input is refused even beside a valid output.
TEST(Processor, LayoutsWithInputsOrMonoOutputsAreRefused)
{
    ScopedTestHome home;
    CHalvexa p(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    juce::AudioProcessor::BusesLayout layout;
    EXPECT_FALSE(p.isBusesLayoutSupported(layout)) << "no outputs";
    layout.outputBuses.add(juce::AudioChannelSet::stereo());
    EXPECT_TRUE(p.isBusesLayoutSupported(layout));
    EXPECT_TRUE(p.isBusesLayoutSupported(p.getBusesLayout()));
    layout.outputBuses.add(juce::AudioChannelSet::disabled());
    EXPECT_TRUE(p.isBusesLayoutSupported(layout)) << "an inactive layer bus";
    layout.outputBuses.add(juce::AudioChannelSet::mono());
    EXPECT_FALSE(p.isBusesLayoutSupported(layout));
    layout.outputBuses.removeLast();
    layout.outputBuses.removeLast();
    layout.inputBuses.add(juce::AudioChannelSet::stereo());
    EXPECT_FALSE(p.isBusesLayoutSupported(layout));
}

// With the test home's starter bank, program 0 is named Init and the last of the 128 is ---.
TEST(Processor, FrameworkAnswers)
{
    ScopedTestHome home;
    CHalvexa p;
    EXPECT_EQ(p.getName(), "Halvexa Pro");
    EXPECT_TRUE(p.acceptsMidi());
    EXPECT_TRUE(p.producesMidi());
    EXPECT_EQ(p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ(p.getNumPrograms(), 128);
    EXPECT_EQ(p.getProgramName(0), "Init") << "the starter bank is loaded";
    EXPECT_EQ(p.getProgramName(127), "---");
}

// The internal rate is the host rate scaled by the quality setting: 0 halves it (48000 to 24000),
// 1 keeps it, and 2 doubles it (96000 to 192000, 44100 to 88200).
TEST(Processor, InternalRateFollowsHostRateAndQuality)
{
    ScopedTestHome home;
    CHalvexa p;
    EXPECT_FLOAT_EQ(p.getInternalSampleRate(), 44100.0f) << "no rate yet counts as 44.1 kHz";
    struct Case { double host; uint8_t quality; float internal; };
    const Case cases[] = { { 48000, 1, 48000 }, { 48000, 0, 24000 }, { 96000, 2, 192000 }, { 44100, 2, 88200 } };
    for (const auto& c : cases)
    {
        // The quality is process-wide and is written before prepareToPlay, which the check below
        // relies on to pick it up.
        processWide().settings.renderQuality = c.quality;
        p.setRateAndBufferSizeDetails(c.host, 512);
        p.prepareToPlay(c.host, 512);
        EXPECT_FLOAT_EQ(p.getInternalSampleRate(), c.internal);
    }
}

// The process-wide soft filter's p1 is exp(-k / rate) for one fixed k. Before any prepareToPlay it
// holds the 44.1 kHz value, and prepareToPlay recomputes it for 96 kHz.
TEST(Processor, PrepareToPlayUpdatesTheSoftFilterForTheNewRate)
{
    ScopedTestHome home;
    CHalvexa p;
    const float at44 = processWide().softFilter.p1;
    EXPECT_NEAR(at44, std::exp(-125.66370614359172 / 44100.0), 1e-7);
    p.setRateAndBufferSizeDetails(96000, 256);
    p.prepareToPlay(96000, 256);
    EXPECT_NEAR(processWide().softFilter.p1, std::exp(-125.66370614359172 / 96000.0), 1e-7);
}

// By default only the master pair exists and every layer maps to -1. Enabling a layer's bus gives
// that layer the next free channel pair, and only that layer is heard there.
TEST(Processor, OnlyTheMasterPairIsRoutedByDefaultAndEnabledLayerBusesGetTheirLayer)
{
    ScopedTestHome home;
    CHalvexa p(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    EXPECT_EQ(p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ(activeLayerChannels(p, 2), (LayerChannels { -1, -1, -1, -1 }));

    // A note on the initialised program sounds in layer A alone.
    const auto render = [&p](int channels) {
        p.prepareToPlay(44100.0, 512);
        juce::AudioBuffer<float> buffer(channels, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0);
        p.processBlock(buffer, midi);
        p.processBlock(buffer, midi);
        return buffer;
    };
    const auto master = render(2);
    EXPECT_GT(master.getMagnitude(0, 0, 512), 1e-3f);

    const auto d = juce::AudioChannelSet::disabled(), s = juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout onlyB;
    // Bus order is master, then layers A to D, so this enables only master and layer B's bus.
    onlyB.outputBuses = { s, d, s, d, d };
    ASSERT_TRUE(p.setBusesLayout(onlyB));
    EXPECT_EQ(activeLayerChannels(p, 4), (LayerChannels { -1, 2, -1, -1 }));
    const auto withB = render(4);
    EXPECT_GT(withB.getMagnitude(0, 0, 512), 1e-3f);
    // Channel 2 is layer B's own output, so layer A's note must not leak into it.
    EXPECT_EQ(withB.getMagnitude(2, 0, 512), 0.0f) << "layer B is silent; layer A has no bus";

    juce::AudioProcessor::BusesLayout onlyA;
    onlyA.outputBuses = { s, s, d, d, d };
    ASSERT_TRUE(p.setBusesLayout(onlyA));
    const auto withA = render(4);
    // With layer A's bus enabled, channel 2 now carries layer A and the note shows up there.
    EXPECT_GT(withA.getMagnitude(2, 0, 512), 1e-3f);
}
