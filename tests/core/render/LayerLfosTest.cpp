// LFO 1's five shapes and LFO 2's sine.

#include "core/bank/ProgramBankOps.h"
#include "core/render/LayerLfos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Returns an initialised layer with only LFO 1's waveform changed; zeroing first fixes every field
// initLayer does not set.
CLayer freshLayer(uint8_t waveform)
{
    CLayer layer;
    std::memset(&layer, 0, sizeof(layer));
    initLayer(layer);
    layer.Lfo1_Waveform = waveform;
    return layer;
}

// Runs LFO 1 at 44.1 kHz with a fixed seed, so random shapes give the same output each run. The
// layer is taken by reference so tests can inspect the state left behind.
std::vector<float> runLfo1For(CLayer& layer, float amp, float period, int n, uint32_t seed = 1)
{
    Lcg15 random(seed);
    std::vector<float> out(static_cast<size_t>(n), 0.0f);
    runLfo1(layer, { amp, period, 44100.0f }, out.data(), n, random);
    return out;
}
} // namespace

TEST(LayerLfos, ShapesStayWithinTheirAmplitude)
{
    // Every waveform number from 0 to 9 must stay within ±amp, allowing rounding, and must span
    // more than 0.3, so that no shape is stuck.
    for (uint8_t waveform = 0; waveform < 10; ++waveform)
    {
        CLayer layer = freshLayer(waveform);
        const auto out = runLfo1For(layer, 0.5f, 1000.0f, 20000);
        const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
        EXPECT_GE(*lo, -0.5f - 1e-4f) << int(waveform);
        EXPECT_LE(*hi, 0.5f + 1e-4f) << int(waveform);
        EXPECT_GT(*hi - *lo, 0.3f) << "shape " << int(waveform) << " moves";
    }
}

TEST(LayerLfos, SquareAndTriangleFollowTheirPeriod)
{
    CLayer square = freshLayer(3);
    // 8,000 samples at a 2,000-sample period hold four periods. The target flips at 1,000, 2,000 …
    // 7,000, which is seven flips, and each gives exactly one zero crossing of the smoothed
    // output.
    const auto s = runLfo1For(square, 0.9f, 2000.0f, 8000);
    // The target flips every 1,000 samples; the smoothed output crosses zero shortly after.
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    EXPECT_EQ(crossings, 7);

    CLayer triangle = freshLayer(2);
    // 500 samples is a quarter of the 2,000-sample period.
    runLfo1For(triangle, 0.9f, 2000.0f, 500);
    EXPECT_NEAR(triangle.lfo1_target, 0.9f, 1e-4f) << "a quarter period reaches the top";
    // A counter of 1 marks the triangle's falling half.
    EXPECT_EQ(triangle.lfo1_counter, 1) << "and turns down";
}

TEST(LayerLfos, RestartAndBadState)
{
    CLayer ramp = freshLayer(6);
    ramp.lfo1_counter = 55;
    // A restart sets the counter to 0 and the value to the given amplitude for this shape. Shape 7
    // instead starts its target at −amplitude, and shape 2 is left as it was.
    restartLfo1(ramp, 0.4f);
    EXPECT_EQ(ramp.lfo1_counter, 0);
    EXPECT_FLOAT_EQ(ramp.lfo1_value, 0.4f);
    CLayer tri = freshLayer(7);
    restartLfo1(tri, 0.4f);
    EXPECT_FLOAT_EQ(tri.lfo1_target, -0.4f);
    CLayer free = freshLayer(2);
    free.lfo1_counter = 9;
    restartLfo1(free, 0.4f);
    EXPECT_EQ(free.lfo1_counter, 9) << "free-running shapes are not restarted";

    CLayer bad = freshLayer(0);
    bad.lfo1_value = std::numeric_limits<float>::quiet_NaN();
    bad.lfo1_target = std::numeric_limits<float>::infinity();
    // A NaN value, an infinite target and a negative counter must still give finite samples.
    bad.lfo1_counter = -5;
    for (float v : runLfo1For(bad, 0.5f, 100.0f, 1000))
        ASSERT_TRUE(std::isfinite(v));
}

TEST(LayerLfos, Lfo2IsASineOfItsPeriod)
{
    CLayer layer = freshLayer(0);
    std::vector<float> out(1000);
    // Arguments are amplitude 0.5 and period 400. The sine peaks at sample 100, a quarter period,
    // and bottoms at sample 300.
    runLfo2(layer, 0.5f, 400.0f, out.data(), 1000);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[100], 0.5f, 1e-4f);
    EXPECT_NEAR(out[300], -0.5f, 1e-4f);
    EXPECT_NEAR(out[400], 0.0f, 1e-3f);
    // 1,000 samples are 2.5 periods, so the stored phase wraps to half a cycle: 2π · 0.5 = π.
    EXPECT_NEAR(layer.lfo2_value, 2.0 * M_PI * 0.5, 1e-3);

    // An out-of-range phase is wrapped back into [0, 2π) on the next run.
    layer.lfo2_value = 1e30f;   // from a file
    runLfo2(layer, 0.5f, 400.0f, out.data(), 10);
    EXPECT_TRUE(layer.lfo2_value >= 0.0f && layer.lfo2_value < 6.3f);
}
