/*
 * Checks how routeToOutputs copies rendered signals into an output buffer: the master pair to
 * channels 0 and 1, each layer's stereo pair to its own two channels, left plus right when there
 * is only one channel, and zeros where no whole pair fits. Each source channel carries the
 * constant c + 1 and each output sample starts at -7, so any value read back shows which signal
 * was written there, or that nothing was.
 */
#include "processor/OutputRouting.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr int kSamples = 8;

struct Signals
{
    std::array<std::array<float, kSamples>, 10> data {};
    RenderedSignals view {};

    Signals()
    {
        // Channel c of the rendered set carries the constant c + 1.
        for (size_t c = 0; c < data.size(); ++c)
            data[c].fill(float(c + 1));
        view.masterL = data[0].data();
        view.masterR = data[1].data();
        for (size_t i = 0; i < 8; ++i)
            view.layers[i] = data[i + 2].data();
    }
};

juce::AudioBuffer<float> routed(int channels, int start = 0, int n = kSamples)
{
    juce::AudioBuffer<float> buffer(channels, kSamples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), -7.0f, kSamples);
    Signals signals;
    routeToOutputs(buffer, start, n, signals.view);
    return buffer;
}
} // namespace

TEST(OutputRouting, MasterAndEveryLayerPair)
{
    const auto buffer = routed(10);
    for (int ch = 0; ch < 10; ++ch)
        for (int i = 0; i < kSamples; ++i)
            ASSERT_EQ(buffer.getSample(ch, i), float(ch + 1)) << "channel " << ch;
}

TEST(OutputRouting, OneChannelGetsLeftPlusRight)
{
    const auto buffer = routed(1);
    EXPECT_EQ(buffer.getSample(0, 0), 3.0f);
}

TEST(OutputRouting, ChannelsWithoutAWholePairAreCleared)
{
    // Channel 4 has no partner, channels 10 and 11 belong to no layer.
    for (int channels : { 5, 12 })
    {
        const auto buffer = routed(channels);
        for (int ch = 0; ch < channels; ++ch)
        {
            // With 5 channels, 0 to 3 hold the master and layer A and channel 4 is cleared; with
            // 12, channels 0 to 9 are filled and 10 and 11 are cleared.
            const float expected = (ch < 4 || (ch < 10 && channels > 5)) ? float(ch + 1) : 0.0f;
            EXPECT_EQ(buffer.getSample(ch, kSamples - 1), expected) << channels << " channels, channel " << ch;
        }
    }
}

TEST(OutputRouting, WritesOnlyItsOwnStretch)
{
    const auto buffer = routed(2, 3, 2);
    EXPECT_EQ(buffer.getSample(0, 2), -7.0f);
    EXPECT_EQ(buffer.getSample(0, 3), 1.0f);
    EXPECT_EQ(buffer.getSample(1, 4), 2.0f);
    EXPECT_EQ(buffer.getSample(1, 5), -7.0f);
}

TEST(OutputRouting, LayerPairsGoWhereTheirBusesAre)
{
    // Only layers B and D active: B's pair at channels 2/3, D's at 4/5.
    juce::AudioBuffer<float> buffer(6, kSamples);
    buffer.clear();
    Signals signals;
    routeToOutputs(buffer, 0, kSamples, signals.view, LayerChannels { -1, 2, -1, 4 });
    // Layer k's pair is layers[2k] and layers[2k + 1]: for B that is data[4] and data[5], values 5
    // and 6, and for D data[8] and data[9], values 9 and 10.
    const float expected[] = { 1, 2, 5, 6, 9, 10 };
    for (int ch = 0; ch < 6; ++ch)
        EXPECT_EQ(buffer.getSample(ch, 0), expected[ch]) << "channel " << ch;
}

TEST(OutputRouting, ContiguousPairsFollowTheChannelCount)
{
    EXPECT_EQ(contiguousLayerChannels(2), (LayerChannels { -1, -1, -1, -1 }));
    EXPECT_EQ(contiguousLayerChannels(5), (LayerChannels { 2, -1, -1, -1 }));
    EXPECT_EQ(contiguousLayerChannels(10), (LayerChannels { 2, 4, 6, 8 }));
}
