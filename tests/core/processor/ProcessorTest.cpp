// The processor's framework answers, buses and rate handling.

#include "core/processor/CHalvexa.h"
#include "core/processor/ProcessWide.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

// Standalone and Pro Tools get one output bus; Logic gets 16, of which 5 are enabled; the other
// VST3 hosts get 5, all enabled. There are never any input buses.
TEST(Processor, BusesFollowWrapperAndHost)
{
    ScopedTestHome home;
    using H = juce::PluginHostType;
    struct Case { juce::AudioProcessor::WrapperType wrapper; H::HostType host; int buses; int active; };
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_Standalone, H::UnknownHost, 1, 1 },
        { juce::AudioProcessor::wrapperType_VST3, H::AvidProTools, 1, 1 },
        { juce::AudioProcessor::wrapperType_VST3, H::AppleLogic, 16, 5 },
        { juce::AudioProcessor::wrapperType_VST3, H::SteinbergCubase10, 5, 5 },
        { juce::AudioProcessor::wrapperType_VST3, H::UnknownHost, 5, 5 },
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
            // Bus 0 is the master and buses 1 to 4 are the layers, so index 4 is Layer D.
            EXPECT_EQ(p.getBus(false, 4)->getName(), "Layer D");
        }
    }
}

// An accepted layout needs at least one output, all outputs stereo and no inputs.
TEST(Processor, LayoutsWithInputsOrMonoOutputsAreRefused)
{
    ScopedTestHome home;
    CHalvexa p(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    juce::AudioProcessor::BusesLayout layout;
    EXPECT_FALSE(p.isBusesLayoutSupported(layout)) << "no outputs";
    layout.outputBuses.add(juce::AudioChannelSet::stereo());
    EXPECT_TRUE(p.isBusesLayoutSupported(layout));
    EXPECT_TRUE(p.isBusesLayoutSupported(p.getBusesLayout()));
    layout.outputBuses.add(juce::AudioChannelSet::mono());
    EXPECT_FALSE(p.isBusesLayoutSupported(layout));
    layout.outputBuses.removeLast();
    layout.inputBuses.add(juce::AudioChannelSet::stereo());
    EXPECT_FALSE(p.isBusesLayoutSupported(layout));
}

TEST(Processor, FrameworkAnswers)
{
    ScopedTestHome home;
    CHalvexa p;
    EXPECT_EQ(p.getName(), "Halvexa Pro");
    EXPECT_TRUE(p.acceptsMidi());
    EXPECT_TRUE(p.producesMidi());
    EXPECT_EQ(p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ(p.getNumPrograms(), 128);
    // With the starter bank loaded, the first program is named and unused slots read as "---".
    EXPECT_EQ(p.getProgramName(0), "Init") << "the starter bank is loaded";
    EXPECT_EQ(p.getProgramName(127), "---");
}

TEST(Processor, InternalRateFollowsHostRateAndQuality)
{
    ScopedTestHome home;
    CHalvexa p;
    EXPECT_FLOAT_EQ(p.getInternalSampleRate(), 44100.0f) << "no rate yet counts as 44.1 kHz";
    struct Case { double host; uint8_t quality; float internal; };
    // Quality 0 halves the host rate, 1 keeps it and 2 doubles it: 48000 at quality 0 gives 24000,
    // and 96000 at quality 2 gives 192000.
    const Case cases[] = { { 48000, 1, 48000 }, { 48000, 0, 24000 }, { 96000, 2, 192000 }, { 44100, 2, 88200 } };
    for (const auto& c : cases)
    {
        // The quality is a process-wide setting, so it must be set before prepareToPlay reads it.
        processWide().settings.renderQuality = c.quality;
        p.setRateAndBufferSizeDetails(c.host, 512);
        p.prepareToPlay(c.host, 512);
        EXPECT_FLOAT_EQ(p.getInternalSampleRate(), c.internal);
    }
}

// The soft filter's coefficients are shared by the whole process, and prepareToPlay recomputes
// them for the new rate.
TEST(Processor, PrepareToPlayUpdatesTheSoftFilterForTheNewRate)
{
    ScopedTestHome home;
    CHalvexa p;
    const float at44 = processWide().softFilter.p1;
    // At 44.1 kHz p1 is about 0.997155; at 96 kHz it becomes about 0.998692.
    EXPECT_NEAR(at44, std::exp(-125.66370614359172 / 44100.0), 1e-7);
    p.setRateAndBufferSizeDetails(96000, 256);
    p.prepareToPlay(96000, 256);
    EXPECT_NEAR(processWide().softFilter.p1, std::exp(-125.66370614359172 / 96000.0), 1e-7);
}
