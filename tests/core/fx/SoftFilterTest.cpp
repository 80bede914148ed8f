/*
 * Tests the three-section soft filter. Its pole coefficients are exp(-w / rate) for each section
 * and follow the rate, while its gains stay fixed. The per-sample form settles on a constant at
 * the sum of the three gains. The block form damps each section and settles lower, and in silence
 * it flushes its states to exact zeros.
 */
#include "core/fx/SoftFilter.h"
#include "core/fx/SoftFilterSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// At 44.1 kHz the first section's pole is exp(-125.66 / 44100), about 0.99715.
double sectionPole(double w, int rate) { return std::exp(-w / rate); }
constexpr double kW[3] = { 125.66370614359172, 1694.4868006103118, 25535.81822497236 };
// These linear gains are the ones checked against g1 to g3 below: about 10.22, 1.800 and 0.7492.
const double kG[3] = { std::pow(10.0, 1.0095194085027726), std::pow(10.0, 0.25536044362292004),
                       std::pow(10.0, -0.12541589648798493) };
} // namespace

TEST(SoftFilter, CoefficientsFollowTheRate)
{
    for (int rate : { 22050, 44100, 96000 })
    {
        const auto c = softFilterCoefficientsFor(rate);
        EXPECT_FLOAT_EQ(c.p1, float(sectionPole(kW[0], rate)));
        EXPECT_FLOAT_EQ(c.p2, float(sectionPole(kW[1], rate)));
        EXPECT_FLOAT_EQ(c.p3, float(sectionPole(kW[2], rate)));
        EXPECT_FLOAT_EQ(c.oneMinusP2, float(1.0 - sectionPole(kW[1], rate)));
        EXPECT_NEAR(c.g1, 10.22, 0.01);
        EXPECT_NEAR(c.g2, 1.800, 0.001);
        EXPECT_NEAR(c.g3, 0.7492, 0.0001);
    }
}

TEST(SoftFilter, SampleFormHasTheSumOfTheGainsAtDc)
{
    const auto c = softFilterCoefficientsFor(44100);
    SoftFilterState s {};
    float y = 0.0f;
    for (int i = 0; i < 44100; ++i)
        y = processSoftFilterSample(s.s, 0.1f, c);
    // The three gains sum to about 12.77, so the settled output of 0.1 is about 1.277.
    EXPECT_NEAR(y, 0.1 * (kG[0] + kG[1] + kG[2]), 1e-3);
}

TEST(SoftFilter, BlockFormIsDampedAndSoundsDifferent)
{
    const int rate = 48000;
    const auto c = softFilterCoefficientsFor(rate);
    SoftFilterState s {};
    std::vector<float> buffer(4096, 0.1f);
    processSoftFilter(s, buffer.data(), int(buffer.size()), c);
    double expected = 0.0;
    for (int k = 0; k < 3; ++k)
    {
        const double p = sectionPole(kW[k], rate);
        // Each damped section settles at 0.9(1 - p)/(1 - 0.9p) of its gain; at 48 kHz the third
        // pole is about 0.587, which gives about 0.788.
        expected += kG[k] * 0.9 * (1.0 - p) / (1.0 - 0.9 * p);
    }
    EXPECT_NEAR(buffer.back(), 0.1 * expected, 1e-5);
}

TEST(SoftFilter, BlockFormFlushesItsStatesToZeroInSilence)
{
    const auto c = softFilterCoefficientsFor(44100);
    SoftFilterState s {};
    std::vector<float> buffer(1000, 1.0f);
    // The second half is silent, so all three states must have reached exactly 0 by the end.
    buffer.resize(2000, 0.0f);
    processSoftFilter(s, buffer.data(), int(buffer.size()), c);
    EXPECT_EQ(buffer.back(), 0.0f);
    EXPECT_EQ(s.s[0], 0.0f);
    EXPECT_EQ(s.s[1], 0.0f);
    EXPECT_EQ(s.s[2], 0.0f);
}
