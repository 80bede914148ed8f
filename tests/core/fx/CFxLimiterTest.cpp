#include "core/fx/CFxLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
std::vector<float> limitConstant(float value, float rate, int count)
{
    CFxLimiter limiter;
    std::vector<float> buffer(size_t(count), value);
    limiter.process(buffer.data(), count, rate);
    return buffer;
}
} // namespace

class LimiterAtRate : public ::testing::TestWithParam<float>
{
};

TEST_P(LimiterAtRate, LoudConstantSettlesAtTheCeiling)
{
    const float rate = GetParam();
    const auto out = limitConstant(1.5f, rate, int(rate));
    // The single-precision gain stops short of its target by a few hundredths of a dB.
    EXPECT_NEAR(out.back(), 0.75f, 1.5e-3f);
}

TEST_P(LimiterAtRate, QuietConstantPassesAfterTheFadeIn)
{
    const float rate = GetParam();
    const auto out = limitConstant(0.5f, rate, int(2 * rate));
    EXPECT_NEAR(out.back(), 0.5f, 1e-3f);
    // The gain rises from 0 with the 150 ms release: about 1 - 1/e of the way after 150 ms.
    EXPECT_NEAR(out[size_t(0.15f * rate)] / 0.5f, 1.0f - std::exp(-1.0f), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Rates, LimiterAtRate, ::testing::Values(22050.0f, 44100.0f, 96000.0f));

TEST(CFxLimiter, FreshLimiterStartsFromZeroGain)
{
    CFxLimiter limiter;
    EXPECT_EQ(limiter.getGain(), 0.0f);
    float x[2] = { 0.5f, 0.5f };
    limiter.process(x, 2, 44100.0f);
    // The gain moves one release step toward 1 before the first sample is scaled.
    const float release = std::exp(-1.0f / (44.1f * 150.0f));
    EXPECT_NEAR(x[0], 0.5f * (1.0f - release), 1e-7f);
    EXPECT_LT(x[0], 1e-4f);
    EXPECT_GT(x[1], x[0]);
}

TEST(CFxLimiter, StateCarriesAcrossBlocksOfAnySize)
{
    CFxLimiter whole, pieces;
    std::vector<float> a(1000), b(1000);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = b[i] = std::sin(float(i) * 0.05f) * 2.0f;
    whole.process(a.data(), 1000, 48000.0f);
    for (int start = 0, n = 1; start < 1000; start += n, n = n % 7 + 1)
        pieces.process(b.data() + start, std::min(n, 1000 - start), 48000.0f);
    EXPECT_EQ(a, b);
}
