#include "core/fx/Phaser.h"
#include "core/fx/SilenceCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

TEST(Phaser, DitherSoundsUntilTheGateClosesAfter5000QuietSamples)
{
    PhaserState state {};
    std::vector<float> buffer(6000, 0.0f);
    processPhaser(state, buffer.data(), int(buffer.size()), 44100.0f);

    EXPECT_TRUE(std::any_of(buffer.begin(), buffer.begin() + 4999, [](float v) { return v != 0.0f; }));
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + 4999, [](float v) { return std::fabs(v) < 1e-8f; }));
    for (size_t i = 4999; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 0.0f) << i;
}

TEST(Phaser, ReopensAtTheFirstLoudSample)
{
    PhaserState state {};
    std::vector<float> buffer(5100, 0.0f);
    buffer[5050] = 1.0f;
    processPhaser(state, buffer.data(), int(buffer.size()), 44100.0f);
    EXPECT_EQ(state.silentSamples, 49);
    // The all-pass chain rings after the impulse, which the gated path could not do.
    EXPECT_NE(buffer[5060], 0.0f);
}

TEST(Phaser, PassesAConstantAtUnityGain)
{
    // Every all-pass stage has unity gain at DC; the feedback adds 1/(1 - 0.05625).
    PhaserState state {};
    std::vector<float> buffer(20000, 0.5f);
    processPhaser(state, buffer.data(), int(buffer.size()), 48000.0f);
    EXPECT_NEAR(buffer.back(), 0.5f * (0.5f / (1.0f - 0.05625f) + 0.5f) + 0.25f, 1e-4f);
}

TEST(Phaser, StereoPassMatchesOnePassPerChannel)
{
    std::vector<float> l(3000), r(3000);
    for (size_t i = 0; i < l.size(); ++i)
    {
        l[i] = std::sin(float(i) * 0.03f) * 0.5f;
        r[i] = i < 1000 ? std::sin(float(i) * 0.07f) : 0.0f;  // the right side's gate closes
    }
    auto monoL = l, monoR = r;
    PhaserState sl {}, sr {}, ml {}, mr {};
    processPhaser(sl, sr, l.data(), r.data(), 3000, 44100.0f);
    processPhaser(ml, monoL.data(), 3000, 44100.0f);
    processPhaser(mr, monoR.data(), 3000, 44100.0f);
    // Only the 1e-14 dither is drawn in another order: the results differ by rounding at most.
    for (size_t i = 0; i < l.size(); ++i)
    {
        ASSERT_NEAR(l[i], monoL[i], 1e-6f) << i;
        ASSERT_NEAR(r[i], monoR[i], 1e-6f) << i;
    }
    EXPECT_EQ(sr.silentSamples, mr.silentSamples);
    EXPECT_EQ(sl.phase, ml.phase);
}

TEST(SilenceCounter, SaturatesInsteadOfWrapping)
{
    int32_t counter = std::numeric_limits<int32_t>::max() - 1;
    for (int i = 0; i < 3; ++i)
        countQuietSample(counter, 0.0f);
    EXPECT_EQ(counter, std::numeric_limits<int32_t>::max());
    countQuietSample(counter, 1.0f);
    EXPECT_EQ(counter, 0);
}
