// The gate and modulation step sequencers.

#include "core/bank/ProgramBankOps.h"
#include "core/render/GateSequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
struct Sequencer
{
    CLayer layer {};
    int32_t counter = 0;
    float level = 1.0f;
    float smoothing = 0.0f;
    std::vector<float> gate, mod;

    Sequencer() { std::memset(&layer, 0, sizeof(layer)); initLayer(layer); }

    int run(int n, float rate = 44100, float floor = 0.0f, float modLevel = 0.5f, bool bypass = false,
            float stepSamples = 2756.25f)
    {
        gate.assign(size_t(n), -1.0f);
        mod.assign(size_t(n), -1.0f);
        const GateSequencerSettings s { stepSamples, floor, modLevel, rate, bypass };
        return runGateSequencer(layer, s, { counter, level, smoothing }, gate.data(), mod.data(), n);
    }
};
} // namespace

TEST(GateSequencer, ClosedStepFallsToTheFloorInFiveHundredTwelveSamplesAndReopensInSixtyFour)
{
    Sequencer s;
    s.layer.gate[0] = 1;
    s.run(2757);    // all of step 0 (samples 0..2,756)
    EXPECT_NEAR(s.gate[510], 1.0f - 511.0f / 512.0f, 1e-4f);
    EXPECT_FLOAT_EQ(s.gate[512], 0.0f);
    EXPECT_FLOAT_EQ(s.gate[2756], 0.0f);
    const int step = s.run(70);     // step 1 is open
    EXPECT_EQ(step, 1);
    EXPECT_NEAR(s.gate[0], 1.0f / 64.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.gate[69], 1.0f);
}

TEST(GateSequencer, FloorBypassAndRate)
{
    Sequencer s;
    std::memset(s.layer.gate, 1, sizeof(s.layer.gate));
    s.run(2000, 44100, 0.25f);
    EXPECT_FLOAT_EQ(s.gate[1999], 0.25f);

    Sequencer bypassed;
    bypassed.layer.gate[0] = 1;
    bypassed.layer.mod_values[0] = 1.0f;
    bypassed.run(1000, 44100, 0.0f, 0.5f, true);
    EXPECT_FLOAT_EQ(bypassed.gate[999], 1.0f);
    EXPECT_GT(bypassed.mod[999], 0.4f) << "the modulation sequencer runs while the gate is bypassed";
    EXPECT_FLOAT_EQ(bypassed.level, 0.0f) << "the gate level itself still moves";

    // At twice the rate the fall takes twice the samples.
    Sequencer fast;
    fast.layer.gate[0] = 1;
    fast.run(1100, 88200, 0.0f, 0.5f, false, 5512.5f);
    EXPECT_NEAR(fast.gate[511], 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(fast.gate[1024], 0.0f);
}

TEST(GateSequencer, StepsAndModulationSmoothing)
{
    Sequencer s;
    for (int i = 0; i < 32; ++i)
        s.layer.mod_values[i] = float(i % 2);
    EXPECT_EQ(s.run(2758), 1);   // step 1 starts at sample 2,757 (the first past 2,756.25)
    EXPECT_FLOAT_EQ(s.mod[2755], 0.0f);
    // Step 1 holds 1 · Mod_Level: the output rises with a 5 ms time constant.
    s.run(221);
    EXPECT_NEAR(s.mod[219], 0.5f * (1.0f - std::exp(-1.0f)), 0.01f);
}

TEST(GateSequencer, CounterKeepsRunningForHours)
{
    Sequencer s;
    s.counter = 2147483000;      // a counter from a long session or a bad file
    s.layer.gate[0] = 1;
    const int step = s.run(512);
    EXPECT_EQ(step, 0);
    EXPECT_GE(s.counter, 0);
    s.counter = 88199;           // the last sample of step 31
    EXPECT_EQ(s.run(2), 0);
    EXPECT_EQ(s.counter, 1);
}
