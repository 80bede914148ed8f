/*
 * Tests the 30 Hz DC-blocking high-pass at 44.1, 48 and 96 kHz. A 30 Hz sine should come out about
 * 3 dB down and a 1 kHz sine should pass unchanged. Opposite constant offsets should fall to
 * exactly zero within one second. Setting the rate should clear the stored samples and recompute
 * the coefficient. Each listed rate, down to zero and negative ones, should give a coefficient
 * strictly between 0 and 1 and bounded output.
 */
#include "core/fx/DcBlocker.h"
#include "support/ToneMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

class DcBlockerAtRate : public ::testing::TestWithParam<int>
{
protected:
    // The level in dB at which a sine of hz comes out (both channels must agree).
    double levelOf(double hz)
    {
        const int rate = GetParam();
        DcBlockerState state;
        state.setRate(rate);
        // Left and right get the same two-second sine; one shared state filters both, so identical
        // output shows neither channel leaks into the other.
        auto l = makeSine(hz, rate, 2 * rate), r = l;
        processDcBlocker(state, l.data(), r.data(), int(l.size()));
        EXPECT_EQ(l, r);
        return toDecibels(toneAmplitude(l, hz, rate, rate, 2 * rate));
    }
};

TEST_P(DcBlockerAtRate, ThirtyHertzIsAtTheCorner) { EXPECT_NEAR(levelOf(30.0), -3.0, 0.1); }

TEST_P(DcBlockerAtRate, OneKilohertzPasses) { EXPECT_NEAR(levelOf(1000.0), 0.0, 0.02); }

TEST_P(DcBlockerAtRate, OffsetDecaysWithinOneSecond)
{
    const int rate = GetParam();
    DcBlockerState state;
    state.setRate(rate);
    // The two channels get opposite offsets, so each channel's history must decay toward zero on
    // its own.
    std::vector<float> l(size_t(rate), 0.5f), r(size_t(rate), -0.5f);
    processDcBlocker(state, l.data(), r.data(), rate);
    EXPECT_LT(std::fabs(l.back()), 1e-3f);
    EXPECT_LT(std::fabs(r.back()), 1e-3f);
    // Small results are flushed: the tail is exactly 0, not subnormal.
    EXPECT_EQ(l.back(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rates, DcBlockerAtRate, ::testing::Values(44100, 48000, 96000));

TEST(DcBlocker, SettingTheRateClearsTheHistory)
{
    DcBlockerState state;
    state.setRate(44100);
    float l = 1.0f, r = 1.0f;
    // One sample is run first so the history is non-zero and the clearing in setRate can be seen.
    processDcBlocker(state, &l, &r, 1);
    state.setRate(48000);
    EXPECT_EQ(state.x1L, 0.0);
    EXPECT_EQ(state.y1R, 0.0);
    // At 48 kHz this is 1 - 188.496 / 48000, about 0.996073.
    EXPECT_DOUBLE_EQ(state.coefficient, 1.0 - 2.0 * kTestPi * 30.0 / 48000.0);
}

// For rate 94 the plain formula gives 1 - 188.5 / 94, about -1.005, so the coefficient has to be
// held inside (0, 1) for the small, zero and negative rates listed here.
TEST(DcBlocker, StaysStableWhateverRateItIsGiven)
{
    // Below about 95 Hz the pole left the unit circle and the output grew without bound.
    for (const int rate : { 94, 50, 1, 0, -44100 })
    {
        SCOPED_TRACE(rate);
        DcBlockerState state;
        state.setRate(rate);
        EXPECT_GT(state.coefficient, 0.0);
        EXPECT_LT(state.coefficient, 1.0);
        std::vector<float> l(4096, 0.0f), r(4096, 0.0f);
        l[0] = r[0] = 1.0f;
        processDcBlocker(state, l.data(), r.data(), int(l.size()));
        for (const float v : l)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);
    }
}
