/*
 * Tests a biquad filter's recursion, the agreement of its block and sample paths, its flushing of
 * subnormals and its reset. With coefficients (0.5, 0, 1, 0, 0), an impulse gives 1, 0.5, 0.25.
 * The first coefficient therefore scales the previous output and is added to it.
 */
#include "core/dsp/CBiquadFPU.h"

#include <gtest/gtest.h>

#include <limits>

TEST(CBiquadFPU, FeedbackTermsAreAdded)
{
    CBiquadFPU f;
    f.setCoefficients(0.5f, 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(f.processSample(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(f.processSample(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(f.processSample(0.0f), 0.25f);
}

TEST(CBiquadFPU, BlockAndSampleFormsAgree)
{
    CBiquadFPU a, b;
    for (auto* f : { &a, &b })
        f->setCoefficients(0.99958462f, -0.30438513f, 0.07918577f, 0.14642897f, 0.07918577f);
    float block[7] = { 1, -2, 3, 0.5f, 0, 0, 0.25f };
    float expected[7];
    for (int i = 0; i < 7; ++i)
        expected[i] = a.processSample(block[i]);
    b.processBlock(block, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(block[i], expected[i]) << i;
}

TEST(CBiquadFPU, SubnormalResultsAreStoredAsZero)
{
    CBiquadFPU f;
    f.setCoefficients(0.9f, 0.0f, 1.0f, 0.0f, 0.0f);
    const float tiny = std::numeric_limits<float>::denorm_min() * 1000.0f;
    // The result is small enough to be subnormal and is stored as exactly 0.
    EXPECT_EQ(f.processSample(tiny), 0.0f);
    // The flushed result is what feeds back: nothing comes out afterwards.
    EXPECT_EQ(f.processSample(0.0f), 0.0f);
    EXPECT_EQ(f.firstSection().y1, 0.0f);
}

TEST(CBiquadFPU, ResetClearsHistoryButKeepsCoefficients)
{
    CBiquadFPU f;
    f.setCoefficients(0.5f, 0.0f, 1.0f, 0.0f, 0.0f);
    f.processSample(1.0f);
    f.reset();
    EXPECT_EQ(f.processSample(0.0f), 0.0f);
    // After the reset, 2 passes straight through because there is no feedback left from the
    // earlier impulse.
    EXPECT_FLOAT_EQ(f.processSample(2.0f), 2.0f);
}
