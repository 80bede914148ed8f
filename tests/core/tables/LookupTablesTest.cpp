/*
 * Checks the fast approximations (base-2 exponential, sine from a 32-bit phase, tanh, Catmull-Rom
 * interpolation) against the standard library or exact points, then checks the shape of the
 * computed sinc kernel and the rows of the sinc table.
 */
#include "core/tables/LookupTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

TEST(LookupTables, FastExp2IsWithin1e5RelativeOverTheEngineRange)
{
    double worst = 0.0;
    // A step of 0.0137 gives about 4380 samples across [-30, 30], mostly between integers, and
    // worst keeps the largest relative error against std::exp2.
    for (float x = -30.0f; x <= 30.0f; x += 0.0137f)
        worst = std::max(worst, std::fabs(fastExp2(x) / std::exp2(double(x)) - 1.0));
    EXPECT_LT(worst, 1e-5);
    // At integer arguments the approximation must give the exact power of two, not just a close
    // one.
    EXPECT_EQ(fastExp2(0.0f), 1.0f);
    EXPECT_EQ(fastExp2(1.0f), 2.0f);
    EXPECT_EQ(fastExp2(-1.0f), 0.5f);
    EXPECT_NEAR(fastExp2(0.5f), 1.41421f, 2e-5);
}

TEST(LookupTables, FastExp2ClampsArgumentsOutsideTheFloatRange)
{
    // NaN and both infinities are included; each must still give a positive, finite, normal float.
    const float values[] = { -1000.0f, -200.0f, 200.0f, 1e30f, std::nanf(""), -INFINITY, INFINITY };
    for (float x : values)
    {
        const float y = fastExp2(x);
        EXPECT_TRUE(std::isfinite(y)) << x;
        EXPECT_GT(y, 0.0f) << x;
        EXPECT_TRUE(std::isnormal(y)) << x;
    }
    // Arguments far below the range clamp to 2^-126, the smallest normal float.
    EXPECT_NEAR(fastExp2(-500.0f) / std::exp2(-126.0), 1.0, 1e-5);
}

TEST(LookupTables, SineFromPhasePoints)
{
    EXPECT_EQ(sineFromPhase(0), 0.0f);
    // The phase is a fraction of a full turn over 2^32, so 1<<30 is a quarter turn (sine 1) and
    // 3<<30 is three quarters (sine -1).
    EXPECT_FLOAT_EQ(sineFromPhase(1u << 30), 1.0f);
    EXPECT_FLOAT_EQ(sineFromPhase(3u << 30), -1.0f);
    for (uint32_t phase = 12345; phase < 0xFFF00000u; phase += 0x01234567u)
        EXPECT_NEAR(sineFromPhase(phase), std::sin(2.0 * M_PI * phase / 4294967296.0), 1e-5) << phase;
}

TEST(LookupTables, TanhLookupPoints)
{
    // At ±10 the lookup is expected to give 0.99999977, just short of 1, with the sign following
    // the input.
    EXPECT_NEAR(tanhLookup(10.0f), 0.99999977f, 1e-7);
    EXPECT_NEAR(tanhLookup(-10.0f), -0.99999977f, 1e-7);
    EXPECT_NEAR(tanhLookup(-0.5f), -0.46212f, 1e-5);
    EXPECT_EQ(tanhLookup(0.0f), 0.0f);
    // A NaN argument must still give a finite result.
    EXPECT_TRUE(std::isfinite(tanhLookup(std::nanf(""))));
}

TEST(LookupTables, CatmullRomPassesThroughTheInnerPoints)
{
    // The curve runs from the second point at t=0 to the third at t=1; on the collinear points
    // 1..4 it stays on that line, so t=0.5 gives 2.5.
    EXPECT_FLOAT_EQ(catmullRom(1, 2, 3, 4, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(catmullRom(1, 2, 3, 4, 1.0f), 3.0f);
    EXPECT_FLOAT_EQ(catmullRom(1, 2, 3, 4, 0.5f), 2.5f);  // exact on a line
}

TEST(LookupTables, SincKernelHasTheDesignedShape)
{
    // The kernel has 127 taps centred on index 63, and the loop below checks that k[i] mirrors
    // k[126-i].
    const float* k = tables::computed.sincKernel;
    EXPECT_NEAR(k[63], 0.053945f, 1e-6);
    for (int i = 0; i < 63; ++i)
        EXPECT_NEAR(k[i], k[126 - i], 1e-9) << i;
    EXPECT_GT(k[25], 0.0f);  // the outer zero crossing lies between 25 and 26
    EXPECT_LT(k[26], 0.0f);
    EXPECT_GT(k[48], 0.0f);  // the inner one between 40 and 48
    EXPECT_LT(k[40], 0.0f);
    // A sum near 1 means the kernel passes a constant signal at about unity gain.
    const double sum = std::accumulate(k, k + 127, 0.0);
    EXPECT_NEAR(sum, 1.0, 0.01);
    // Each 8-tap row sums to about 1.
    for (int r = 0; r < CSincTable::numPhases; ++r)
    {
        // Each of the numPhases rows holds 8 taps, and each row must also keep about unity gain.
        const float* row = sincTable().row(r);
        EXPECT_NEAR(std::accumulate(row, row + 8, 0.0), 1.0, 0.02) << r;
    }
}
