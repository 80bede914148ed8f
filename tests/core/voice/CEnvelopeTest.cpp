/*
 * Checks the envelope sample by sample: each stage's length in samples against getEnvelopeSeconds
 * times the rate, a sustain too small to hold ending right after the decay, a release that starts
 * from the gain sounding at that moment whatever curve flags each stage has, and a curved release
 * from level 0 ending at once. Each test calls start, then step or release, and reads stage, level
 * and gain between calls. The helper samplesInStage steps until the stage changes, so calling it
 * twice in a row measures two stages in turn.
 */
#include "core/voice/CEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Samples until the envelope leaves the stage it is in.
int samplesInStage(CEnvelope& e, bool zeroWhenIdle = false)
{
    // The stage is captured on entry, so the loop stops on any change of stage, whichever stage
    // comes next.
    const int stage = e.stage;
    int n = 0;
    // Ten million steps bound an envelope that never leaves its stage; the helper then returns
    // that cap, which no expected duration here comes near, so the test fails instead of hanging.
    while (e.stage == stage && n < 10'000'000)
    {
        e.step(zeroWhenIdle);
        ++n;
    }
    return n;
}

// Whole samples, and single-precision steps that drift by a fraction of a percent over long stages.
void expectDuration(int actual, double expected)
{
    // The tolerance is 0.5% of the expected length but never under 2 samples: 44100 expected
    // samples allow 220.5, and 100 allow 2.
    EXPECT_NEAR(actual, expected, std::max(2.0, expected * 0.005));
}
} // namespace

TEST(CEnvelope, StageDurationsFollowTheParameterAtEveryRate)
{
    struct Case { float rate; float attack, decay, release; };
    const Case cases[] = { { 44100.0f, 0.5f, 0.6f, 0.4f }, { 88200.0f, 0.5f, 0.6f, 0.4f }, { 44100.0f, 0.0f, 0.0f, 0.0f },
                           { 88200.0f, 0.0f, 0.0f, 0.0f } };
    for (const auto& c : cases)
    {
        CEnvelope e;
        // Sustain is 0.5 and no curve flags are set, so the decay covers half the range.
        e.start(c.attack, c.decay, 0.5f, c.release, c.rate, false, 0);
        // Multiplying by the rate turns getEnvelopeSeconds into samples at that rate.
        const double scale = c.rate;
        const int attack = samplesInStage(e);
        expectDuration(attack, getEnvelopeSeconds(c.attack) * scale);
        // The decay covers 1 - sustain at (1 - sustain)/decaySamples per sample; at least rate/128.
        const int decay = samplesInStage(e);
        // At 44100 the floor rate/128 is about 344.5 samples, which is what the 0.0 parameter
        // cases meet.
        expectDuration(decay, std::max(getEnvelopeSeconds(c.decay) * scale, scale / 128.0));
        EXPECT_EQ(e.stage, CEnvelope::Sustain);
        // Release is called while the envelope is in Sustain; the next count runs until the stage
        // becomes Idle.
        e.release();
        const int release = samplesInStage(e);
        expectDuration(release, std::max(getEnvelopeSeconds(c.release) * scale, scale / 128.0));
        EXPECT_EQ(e.stage, CEnvelope::Idle);
    }
    // These pin both ends of the parameter curve, independent of any envelope: at 44100, 0.0 gives
    // about 86.5 samples.
    EXPECT_NEAR(getEnvelopeSeconds(1.0f), 1417216.0 / 44100.0, 1e-3);
    EXPECT_NEAR(getEnvelopeSeconds(0.0f) * 44100.0, 86.5, 0.1);
}

TEST(CEnvelope, SustainBelowOneTickEndsAfterTheDecay)
{
    CEnvelope e;
    e.start(0.0f, 0.0f, 1.0f / 256.0f, 0.2f, 44100.0f, false, 0);
    // The first call counts the attack and the second the decay, after which the tiny sustain must
    // already be Idle rather than Sustain.
    samplesInStage(e);
    samplesInStage(e);
    EXPECT_EQ(e.stage, CEnvelope::Idle);
}

TEST(CEnvelope, ReleaseKeepsTheSoundingGainAcrossCurveChanges)
{
    struct Case { uint32_t flags; int stepsBefore; };
    // Per the case comments, 100 steps end inside the attack and 3000 inside the decay, so release
    // is taken from a different stage and curve in each case.
    const Case cases[] = {
        { CEnvelope::CurvedAttack, 100 },                          // curved attack into linear release
        { CEnvelope::CurvedRelease, 100 },                         // linear attack into curved release
        { CEnvelope::CurvedDecay, 3000 },                          // curved decay into linear release
        { CEnvelope::CurvedDecay | CEnvelope::CurvedRelease, 3000 },
        { 0, 3000 },
    };
    for (const auto& c : cases)
    {
        CEnvelope e;
        e.start(0.3f, 0.3f, 0.4f, 0.3f, 44100.0f, false, c.flags);
        for (int i = 0; i < c.stepsBefore; ++i)
            e.step(false);
        const float before = e.gain();
        ASSERT_GT(before, 0.0f);
        e.release();
        EXPECT_EQ(e.stage, CEnvelope::Release);
        // The gain straight after release must match the gain just before it within 0.1%, so no
        // stage change makes a jump.
        EXPECT_NEAR(e.gain() / before, 1.0, 1e-3) << c.flags;
    }
}

TEST(CEnvelope, CurvedReleaseFromSilenceEndsAtOnce)
{
    CEnvelope e;
    e.start(0.5f, 0.5f, 1.0f, 0.5f, 44100.0f, false, CEnvelope::CurvedRelease);
    // With no step taken the level is still 0, so a curved release has nothing to fall from.
    e.release();  // before the first sample: level 0
    EXPECT_EQ(e.stage, CEnvelope::Idle);
    EXPECT_EQ(e.level, 0.0f);
    EXPECT_EQ(e.gain(), 0.0f);
}
