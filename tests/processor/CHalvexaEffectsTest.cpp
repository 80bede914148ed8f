/*
 * Checks that preparing the processor at a host rate and render quality sets its internal sample
 * rate and the process-wide soft-filter coefficients to match. A later quality change followed by
 * updateSampleRate must recompute them without a new prepareToPlay. Separately, the resamplers
 * must be sized in advance for the largest internal block any quality can need.
 */
#include "DispatchFixture.h"

#include <gtest/gtest.h>

struct RateCase
{
    double hostRate;
    uint8_t quality;
    // The cases show quality 0 halving the host rate, 1 keeping it and 2 doubling it: 44100
    // becomes 22050, and 192000 becomes 384000.
    int internalRate;
};

// Readable, stable test names (the default prints the raw bytes, padding included).
static void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.hostRate << " Hz quality " << int(c.quality);
}

class ProcessorEffects : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(ProcessorEffects, SoftFilterFollowsHostRateAndQuality)
{
    const auto c = GetParam();
    ScopedTestHome home;
    CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
    processWide().settings.renderQuality = c.quality;
    processor.setRateAndBufferSizeDetails(c.hostRate, 512);
    processor.prepareToPlay(c.hostRate, 512);

    EXPECT_EQ(processor.getInternalSampleRate(), float(c.internalRate));
    const auto expected = softFilterCoefficientsFor(c.internalRate);
    const auto& actual = processWide().softFilter;
    EXPECT_EQ(actual.p1, expected.p1);
    EXPECT_EQ(actual.p2, expected.p2);
    EXPECT_EQ(actual.p3, expected.p3);

    // A quality change alone, as the editor's menu makes it, is followed too.
    processWide().settings.renderQuality = 1;
    // Quality 1 keeps the host rate, so the coefficients must be the ones computed for the host
    // rate itself.
    processor.updateSampleRate();
    EXPECT_EQ(processWide().softFilter.p1, softFilterCoefficientsFor(int(c.hostRate)).p1);
}

INSTANTIATE_TEST_SUITE_P(HostRatesAndQualities, ProcessorEffects,
                         ::testing::Values(RateCase { 44100.0, 0, 22050 }, RateCase { 48000.0, 1, 48000 },
                                           RateCase { 48000.0, 2, 96000 }, RateCase { 192000.0, 2, 384000 }));

TEST(ProcessorEffects, ResamplersHoldTheLargestInternalBlockForEveryQuality)
{
    ScopedTestHome home;
    CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
    processor.setRateAndBufferSizeDetails(48000.0, 1500);
    processor.prepareToPlay(48000.0, 1500);
    // The loop covers kNumLayers + 1 resamplers; 3000 is twice the 1500-sample host block, the
    // size a doubled internal rate needs.
    for (int i = 0; i <= kNumLayers; ++i)
        EXPECT_GE(processor.getBlockRenderer().resampler(i).getBufferSize(), 3000) << i;

    // Double rate after preparing: the next blocks need no new buffers.
    processWide().settings.renderQuality = 2;
    processor.updateSampleRate();
    juce::AudioBuffer<float> buffer(2, 1500);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    // No note is playing, so the block must come back silent at the doubled rate.
    EXPECT_EQ(buffer.getMagnitude(0, 1500), 0.0f);
}
