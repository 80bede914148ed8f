#include "VoiceRig.h"
#include "core/voice/WaveOscillator.h"
#include "waves/CWaveSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A wave of frames constant samples for a key range, playing one frame per sample at key 60.
std::unique_ptr<Wave> constantWave(uint32_t frames, int16_t value, int lowest = 0, int highest = 127)
{
    auto wave = std::make_unique<Wave>();
    wave->allocateSamples(frames);
    std::fill_n(wave->samples.get(), frames, value);
    wave->sampleRate = 22050;  // doubled: 44,100 samples per second at key 60
    wave->setKeyRange(lowest, highest);
    wave->updateIncrement(44100.0f);
    return wave;
}

std::vector<float> play(WavePlayState& state, const CWaveSet& set, int n, float rate = 1.0f)
{
    std::vector<float> out(static_cast<size_t>(n));
    for (auto& v : out)
        v = playWave(state, &set, rate);
    return out;
}
} // namespace

TEST(WaveOscillator, OneShotWaveEndsAtItsLastFrame)
{
    CWaveSet set;
    set.add(constantWave(1000, 16384));
    EXPECT_FLOAT_EQ(set.waves[0]->increment, 1.0f);
    WavePlayState state;
    const auto out = play(state, set, 1200);
    EXPECT_NEAR(out[500], 0.5, 0.01);  // the kernel's rows sum to about 1
    EXPECT_NEAR(out[980], 0.5, 0.01);
    for (int i = 1000; i < 1200; ++i)
        EXPECT_EQ(out[size_t(i)], 0.0f) << i;
}

TEST(WaveOscillator, LoopCyclesBetweenItsPoints)
{
    CWaveSet set;
    auto& wave = set.add(constantWave(1000, 0));
    for (uint32_t i = 0; i < 1000; ++i)
        wave.samples[i] = int16_t(i * 30);
    wave.smplHeader.numLoops = 1;
    wave.firstLoop.loopStart = 200;
    wave.firstLoop.loopEnd = 400;
    WavePlayState state;
    std::vector<float> out;
    for (int i = 0; i < 5000; ++i)
    {
        out.push_back(playWave(state, &set, 1.7f));
        ASSERT_GE(state.position, 0.0);
        ASSERT_LT(state.position, 400.0);
    }
    EXPECT_GT(peak(std::vector<float>(out.begin() + 4000, out.end())), 0.1);
    // The loop's period: 200 frames at 1.7 frames per sample.
    const std::vector<float> late(out.begin() + 1000, out.end());
    double bestLag = 0, best = -1;
    for (int lag = 100; lag < 140; ++lag)
    {
        double c = 0;
        for (size_t i = 0; i + size_t(lag) < late.size(); ++i)
            c -= std::fabs(late[i] - late[i + size_t(lag)]);
        if (c > best || best == -1)
            best = c, bestLag = lag;
    }
    EXPECT_NEAR(bestLag, 200.0 / 1.7, 1.0);
}

TEST(WaveOscillator, ZoneIsTheFirstWaveHoldingTheNote)
{
    CWaveSet set;
    set.add(constantWave(4000, 8192, 0, 59));
    set.add(constantWave(4000, 16384, 60, 127));
    set.add(constantWave(4000, 32000, 0, 127));
    struct Case { int note; float expected; };
    for (const auto& c : { Case { 40, 0.25f }, Case { 60, 0.5f }, Case { 127, 0.5f } })
    {
        WavePlayState state;
        state.zoneNote = c.note;
        EXPECT_NEAR(play(state, set, 100)[50], c.expected, 0.01) << c.note;
    }
    CWaveSet low;
    low.add(constantWave(4000, 8192, 0, 59));
    WavePlayState state;
    state.zoneNote = 100;
    EXPECT_EQ(peak(play(state, low, 100)), 0.0);
    EXPECT_EQ(playWave(state, nullptr, 1.0f), 0.0f);
}

TEST(WaveOscillator, WholeWaveLoopReadsFromItsOffsetAndWraps)
{
    CWaveSet set;
    auto& wave = set.add(constantWave(1000, 0));
    for (uint32_t i = 0; i < 1000; ++i)
        wave.samples[i] = i < 500 ? 1000 : 20000;
    for (uint32_t i = 0; i < Wave::kSpareSamples; ++i)
        wave.samples[1000 + i] = wave.samples[i];
    wave.loopWhole = true;
    wave.smplHeader.numLoops = 1;
    wave.firstLoop.loopStart = 0;
    wave.firstLoop.loopEnd = 1000;
    WavePlayState state;
    state.startOffset = 0x7FFFF;  // far beyond the wave: reduced into it
    const auto out = play(state, set, 3000);
    bool finite = true;
    for (float v : out)
        finite = finite && std::isfinite(v) && std::fabs(v) < 1.0f;
    EXPECT_TRUE(finite);
    EXPECT_GT(peak(out), 0.5);
}

TEST(WaveOscillator, VoicePlaysTheWaveAtTheNotesPitch)
{
    // A single-cycle wave of 100 frames (441 Hz at one frame per sample) an octave up at key 72.
    CWaveSet set;
    auto& wave = set.add(constantWave(100, 0));
    for (uint32_t i = 0; i < 100 + Wave::kSpareSamples; ++i)
        wave.samples[i] = int16_t(16000.0 * std::sin(2.0 * M_PI * (i % 100) / 100.0));
    wave.smplHeader.numLoops = 1;
    wave.firstLoop.loopEnd = 100;
    VoiceRig rig;
    rig.waveSet = &set;
    rig.layer().Osc_Enable = 0;
    rig.noteOn(72);
    const auto out = rig.render(44100);
    EXPECT_NEAR(measureFrequency(out, 44100, 4410), 882.0, 0.5);
}
