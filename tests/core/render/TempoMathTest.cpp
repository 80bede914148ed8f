// Tempo-derived lengths: gate steps, LFO periods and delay times.

#include "core/render/TempoMath.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TempoMath, GateStepFollowsTempoAndSpeed)
{
    // At 120 BPM and 44.1 kHz a step is an eighth of a beat: 60 / 120 / 8 = 0.0625 s, which is
    // 2,756.25 samples. A tempo of zero, a negative tempo or a NaN tempo all fall back to 120.
    // Speed 3 halves the step, speed 5 doubles it, and speeds 0 and 4 keep it.
    struct Case { float rate; double tempo; uint8_t speed; float samples; };
    const Case cases[] = {
        { 44100, 120, 0, 2756.25f },
        { 44100, 0, 0, 2756.25f },                                        // no tempo: 120
        { 44100, -90, 4, 2756.25f },
        { 44100, std::numeric_limits<double>::quiet_NaN(), 0, 2756.25f },
        { 44100, 120, 3, 1378.125f },                                     // double speed
        { 44100, 120, 5, 5512.5f },                                       // half speed
        { 44100, 120, 4, 2756.25f },
        { 96000, 140, 0, 96000 * 7.5f / 140 },
    };
    // The tempo and speed are printed so that a failing case can be identified.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(gateStepSamples(c.rate, c.tempo, c.speed), c.samples) << c.tempo << " " << int(c.speed);
}

TEST(TempoMath, LfoPeriods)
{
    // Unsynced, a setting of 0 gives 12.8 s and a setting of 1 about 275.6 samples. Doubling the
    // sample rate doubles the samples, so the time in seconds stays the same.
    EXPECT_NEAR(lfoPeriodSamples(0.0f, false, 44100, 120) / 44100.0f, 12.8f, 0.01f);
    EXPECT_NEAR(lfoPeriodSamples(1.0f, false, 44100, 120), 275.6f, 0.1f);
    EXPECT_NEAR(lfoPeriodSamples(1.0f, false, 88200, 120), 551.3f, 0.1f);
    // A sixteenth at 120 BPM is 0.125 s, which is 5,512.5 samples at 44.1 kHz.
    const float sixteenth = sixteenthSamples(44100, 120);
    EXPECT_FLOAT_EQ(sixteenth, 5512.5f);
    // Synced, the setting runs from 128 sixteenths at 0 through 32 at 0.5 down to half a sixteenth
    // at 1.
    EXPECT_FLOAT_EQ(lfoPeriodSamples(1.0f, true, 44100, 120), 0.5f * sixteenth);   // u = 0
    EXPECT_FLOAT_EQ(lfoPeriodSamples(0.0f, true, 44100, 120), 128.0f * sixteenth);
    EXPECT_FLOAT_EQ(lfoPeriodSamples(0.5f, true, 44100, 120), 32.0f * sixteenth);
}

TEST(TempoMath, DelayTimes)
{
    // The shortest unsynced delay is 16 samples. A setting of 0.5 gives 11,025 samples (0.25 s),
    // and the top setting at 96 kHz gives 65,535.
    EXPECT_EQ(delaySamples(0.0f, false, 44100, 120), 16);
    EXPECT_EQ(delaySamples(0.5f, false, 44100, 120), 11025);
    EXPECT_EQ(delaySamples(1.0f, false, 96000, 120), 65535);
    // Half a sixteenth is 2,756.25 samples, and the delay is a whole count of 2,756.
    EXPECT_EQ(delaySamples(0.05f, true, 44100, 120), 2756);                 // half a sixteenth
    EXPECT_EQ(delaySamples(0.25f, true, 44100, 120), int(4 * 5512.5f));
    // A NaN setting gives the same 16 samples as zero.
    EXPECT_EQ(delaySamples(std::numeric_limits<float>::quiet_NaN(), false, 44100, 120), 16);
}
