// Auto-pan: the pan position's extremes, the LFO sweep and the state it keeps.

#include "core/bank/ProgramBankOps.h"
#include "core/render/AutoPan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Left and right outputs of one pan run.
struct Panned
{
    std::vector<float> left, right;
};

// Ones through the pan after the follower has settled on the centre.
Panned pan(CLayer& layer, float centre, float amp, bool bypass = false, int n = 20000)
{
    // Both channels are fed 1.0, so each output sample equals that side's gain.
    Panned p { std::vector<float>(size_t(n), 1.0f), std::vector<float>(size_t(n), 1.0f) };
    // 4410.0f is the LFO period and 44100.0f the sample rate, as the ten-period check below relies
    // on.
    runAutoPan(layer, { centre, amp, 4410.0f, 44100.0f, bypass }, p.left.data(), p.right.data(), n);
    return p;
}

CLayer freshLayer()
{
    CLayer layer;
    std::memset(&layer, 0, sizeof(layer));
    initLayer(layer);
    return layer;
}
} // namespace

TEST(AutoPan, PositionExtremes)
{
    struct Case { float position; float left; float right; };
    // The centre is twice the position, so 1.0 is the middle. The louder side stays at 1 while the
    // other falls linearly: position 0.25 gives centre 0.5 and a right gain of 0.5.
    const Case cases[] = { { 0.5f, 1.0f, 1.0f }, { 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 1.0f }, { 0.25f, 1.0f, 0.5f } };
    for (const auto& c : cases)
    {
        CLayer layer = freshLayer();
        // An LFO amplitude of 0 leaves only the centre, so the last sample shows the settled gain.
        const auto p = pan(layer, 2.0f * c.position, 0.0f);
        EXPECT_NEAR(p.left.back(), c.left, 1e-3f) << c.position;
        EXPECT_NEAR(p.right.back(), c.right, 1e-3f) << c.position;
    }
}

TEST(AutoPan, LfoSweepsBothSidesAndKeepsItsPhase)
{
    CLayer layer = freshLayer();
    const auto p = pan(layer, 1.0f, 0.9f, false, 44100);
    float minLeft = 1.0f, minRight = 1.0f;
    // Only the second half-second is examined: five full LFO periods, so each side's lowest point
    // falls inside the window.
    for (size_t i = 22050; i < p.left.size(); ++i)
    {
        minLeft = std::min(minLeft, p.left[i]);
        minRight = std::min(minRight, p.right[i]);
    }
    EXPECT_LT(minLeft, 0.4f);
    EXPECT_LT(minRight, 0.4f);
    // Ten periods of 4,410 samples: the phase is back where it started.
    EXPECT_NEAR(std::fmod(layer.Pan_Phase + 1e-3f, 6.2831853f), 1e-3f, 2e-3f);
}

TEST(AutoPan, BypassAndBadState)
{
    CLayer layer = freshLayer();
    // Bypass leaves the signal at unity on both sides, yet the follower still heads to the
    // hard-left centre of 0.
    const auto bypassed = pan(layer, 0.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(bypassed.right.back(), 1.0f);
    EXPECT_NEAR(layer.pan_follower, 0.0f, 1e-3f) << "the follower still moves";

    // A NaN follower and an infinite phase must not reach the output or stay in the layer.
    layer.pan_follower = std::numeric_limits<float>::quiet_NaN();
    layer.Pan_Phase = std::numeric_limits<float>::infinity();
    const auto p = pan(layer, 1.0f, 0.5f, false, 100);
    for (float v : p.left)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_TRUE(std::isfinite(layer.Pan_Phase));
}
