// The stereo and ping-pong delay: echo times and amplitudes.

#include "core/fx/StereoDelay.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
struct Echoes
{
    std::vector<float> left, right;
};

Echoes impulseThrough(const StereoDelaySettings& s, int n, float inL, float inR)
{
    auto line = std::make_unique<LayerDelayLine>();
    Echoes e { std::vector<float>(size_t(n), 0.0f), std::vector<float>(size_t(n), 0.0f) };
    e.left[0] = inL;
    e.right[0] = inR;
    runStereoDelay(*line, s, e.left.data(), e.right.data(), n);
    return e;
}
} // namespace

TEST(StereoDelay, PlainEchoesRepeatWithTheirFeedback)
{
    const auto e = impulseThrough({ 0.5f, 0.5f, 0.25f, 100, 150, false, false }, 400, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(e.left[0], 1.0f) << "the dry signal stays";
    EXPECT_NEAR(e.left[100], 0.5f, 1e-6f);
    EXPECT_NEAR(e.left[200], 0.25f, 1e-6f);
    EXPECT_NEAR(e.left[300], 0.125f, 1e-6f);
    EXPECT_NEAR(e.right[150], 0.5f, 1e-6f);
    EXPECT_NEAR(e.right[300], 0.125f, 1e-6f);
    EXPECT_NEAR(e.left[50], 0.0f, 1e-12f);
}

TEST(StereoDelay, PingPongCrossesSides)
{
    // Left input only: the mid signal goes into the left line, each echo feeds the other side.
    const auto e = impulseThrough({ 1.0f, 0.8f, 0.5f, 100, 30, true, false }, 400, 1.0f, 0.0f);
    EXPECT_NEAR(e.left[100], 0.5f, 1e-6f);           // (L + R)/2
    EXPECT_NEAR(e.right[130], 0.5f * 0.5f, 1e-6f);   // fbR · oL, 30 samples later
    EXPECT_NEAR(e.left[230], 0.25f * 0.8f, 1e-6f);   // fbL · oR, 100 samples after that
    EXPECT_NEAR(e.right[101], 0.0f, 1e-12f);
}

TEST(StereoDelay, BypassKeepsTheLinesRunning)
{
    auto line = std::make_unique<LayerDelayLine>();
    std::vector<float> l(300, 0.0f), r(300, 0.0f);
    l[0] = 1.0f;
    runStereoDelay(*line, { 1.0f, 0.0f, 0.0f, 16, 16, false, true }, l.data(), r.data(), 300);
    EXPECT_FLOAT_EQ(l[16], 0.0f);
    EXPECT_NEAR(line->lastLeft, 0.0f, 1e-12f);
    EXPECT_EQ(line->writeIndex, 300);
}
