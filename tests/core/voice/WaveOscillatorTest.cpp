/*
 * Checks the wave player, which returns one sample per playWave call from a CWaveSet at a rate in
 * frames per sample. The call keeps a WavePlayState with the read position, the note that picks a
 * zone and a start offset. constantWave builds test waves that play one frame per sample at key
 * 60, and play collects n calls at a fixed rate. The tests cover one-shot ends, loops, zone
 * choice, the key table against the walk over the waves, and a VoiceRig voice playing the set at a
 * note's pitch.
 */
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
    // With 44100 passed here, the increment comes out at exactly 1.0, as the first test checks.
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
    // At one frame per sample the 1000 frames last 1000 samples; after that a one-shot wave gives
    // exact zeros.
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
        // At 1.7 frames per sample the position reaches the loop end many times in 5000 samples,
        // yet it always stays below 400.
        ASSERT_LT(state.position, 400.0);
    }
    EXPECT_GT(peak(std::vector<float>(out.begin() + 4000, out.end())), 0.1);
    // The loop's period: 200 frames at 1.7 frames per sample.
    const std::vector<float> late(out.begin() + 1000, out.end());
    double bestLag = 0, best = -1;
    // The lag with the smallest summed difference between the signal and its shifted copy is the
    // period. 200 / 1.7 is about 117.6, which lies inside the searched range, so 117 or 118
    // passes.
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
    // 16384 of a full scale of 32768 reads as 0.5. Note 40 lies only in the first wave (8192,
    // 0.25), and notes 60 and 127 first fall in the second wave (0.5). The third wave holds every
    // key, yet it never plays.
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
    // A note that no zone holds gives silence, and a null set gives 0.
    EXPECT_EQ(peak(play(state, low, 100)), 0.0);
    EXPECT_EQ(playWave(state, nullptr, 1.0f), 0.0f);
}

TEST(WaveOscillator, WholeWaveLoopReadsFromItsOffsetAndWraps)
{
    CWaveSet set;
    auto& wave = set.add(constantWave(1000, 0));
    for (uint32_t i = 0; i < 1000; ++i)
        wave.samples[i] = i < 500 ? 1000 : 20000;
    // The spare samples after the end repeat the wave's start, so reads just past frame 999 see
    // the wrapped samples.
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
    // Only the 20000 half can give a peak above 0.5 (20000 / 32768 ≈ 0.61).
    EXPECT_GT(peak(out), 0.5);
}

TEST(WaveOscillator, VoicePlaysTheWaveAtTheNotesPitch)
{
    // A single-cycle wave of 100 frames (441 Hz at one frame per sample) an octave up at key 72.
    CWaveSet set;
    auto& wave = set.add(constantWave(100, 0));
    // The sine runs on into the spare samples, so reads past frame 99 continue the cycle. Key 72,
    // twelve keys above 60, doubles 441 Hz to 882 Hz.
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

TEST(WaveOscillator, TheKeyTableFindsTheZonesTheWalkFinds)
{
    // Overlapping, reversed and full ranges in an order where later waves are shadowed.
    struct Range { int lowest, highest; };
    const std::vector<Range> ranges { { 40, 50 }, { 0, 10 }, { 45, 60 }, { 100, 90 }, { 127, 127 },
                                      { 0, 255 }, { 60, 127 }, { 200, 255 } };
    CWaveSet walked, indexed;
    for (const auto& r : ranges)
    {
        walked.add(constantWave(10, 0, r.lowest, r.highest));
        indexed.add(constantWave(10, 0, r.lowest, r.highest));
    }
    indexed.indexKeys();
    for (int note = -2; note < 260; ++note)
        EXPECT_EQ(indexed.zoneForKey(note), walked.zoneForKey(note)) << note;
    // Note 45 lies in both the first and the third range, and the first wins. Note 11 misses every
    // range before the sixth (0 to 255), so it gets zone 5. No range reaches 256.
    EXPECT_EQ(indexed.zoneForKey(45), 0);
    EXPECT_EQ(indexed.zoneForKey(11), 5);
    EXPECT_EQ(indexed.zoneForKey(256), -1);

    // Waves added after the table was built are found too.
    indexed.add(constantWave(10, 0, 0, 255));
    walked.add(constantWave(10, 0, 0, 255));
    EXPECT_EQ(indexed.zoneForKey(11), walked.zoneForKey(11));
    CWaveSet empty;
    empty.indexKeys();
    EXPECT_EQ(empty.zoneForKey(60), -1);
}

TEST(WaveOscillator, ANoteNoZoneHoldsIsSilentAndAHeldOnePlays)
{
    // Many zones on key 40 alone, as a hostile SoundFont makes them; the first one is a tone.
    CWaveSet set;
    const auto tone = [] {
        auto wave = constantWave(20000, 0, 40, 40);
        for (uint32_t i = 0; i < 20000; ++i)
            wave->samples[i] = int16_t(16000.0 * std::sin(2.0 * M_PI * i / 100.0));
        return wave;
    };
    set.add(tone());
    // 1999 more zones of a constant sample on key 40 follow the tone, so the tone is zone 0.
    for (int z = 1; z < 2000; ++z)
        set.add(constantWave(20000, 1000, 40, 40));
    set.indexKeys();
    struct Case { int note; double peakAtLeast, peakAtMost; };
    for (const auto& c : { Case { 60, 0.0, 1e-4 }, Case { 0, 0.0, 1e-4 }, Case { 40, 0.05, 10.0 } })
    {
        VoiceRig rig;
        rig.waveSet = &set;
        rig.layer().Osc_Enable = 0;
        rig.noteOn(c.note);
        const auto out = rig.render(4410);
        // The first 2000 samples are skipped. Notes 60 and 0 match no zone and must stay under
        // 1e-4, while note 40 plays the tone.
        const double p = peak(std::vector<float>(out.begin() + 2000, out.end()));
        EXPECT_GE(p, c.peakAtLeast) << c.note;
        EXPECT_LE(p, c.peakAtMost) << c.note;
    }
    // The covered note plays its first zone, as a set of that zone alone does.
    CWaveSet alone;
    alone.add(tone());
    alone.indexKeys();
    std::vector<float> played[2];
    int i = 0;
    for (const CWaveSet* s : { static_cast<const CWaveSet*>(&set), static_cast<const CWaveSet*>(&alone) })
    {
        WavePlayState state;
        state.zoneNote = 40;
        // Both sets are played from the same fresh state at 1.3 frames per sample; identical
        // output shows the 1999 later zones change nothing for key 40.
        played[i++] = play(state, *s, 3000, 1.3f);
    }
    EXPECT_EQ(played[0], played[1]);
}
