/*
 * Tests a chorus effect: pass-through when disabled, the silence gate, summing stereo input into
 * both voices, echo delay ranges, and clearing the delay lines. process takes a left input, an
 * optional right input (nullptr means mono), left and right outputs, a sample count, the rate and
 * an enable flag. Outputs may alias the inputs.
 */
#include "core/fx/CFxChorus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr float kRate = 44100.0f;

// A linear congruential generator with a fixed seed maps its top 24 bits onto [−1, 1) times level,
// so every run gets the same noise.
std::vector<float> noise(int count, float level)
{
    std::vector<float> s(static_cast<size_t>(count));
    uint32_t seed = 12345;
    for (auto& v : s)
    {
        seed = seed * 1664525u + 1013904223u;
        v = (float(seed >> 8) / 16777216.0f * 2.0f - 1.0f) * level;
    }
    return s;
}
} // namespace

TEST(CFxChorus, DisabledMonoCopiesInputToBothSides)
{
    CFxChorus chorus;
    // r starts at 7.0 so the test can see it overwritten with the mono input.
    std::vector<float> l = noise(64, 0.5f), r(64, 7.0f);
    const auto input = l;
    chorus.process(l.data(), nullptr, l.data(), r.data(), 64, kRate, false);
    EXPECT_EQ(l, input);
    EXPECT_EQ(r, input);
}

TEST(CFxChorus, DisabledStereoPassesBothSides)
{
    CFxChorus chorus;
    std::vector<float> l = noise(64, 0.5f), r = noise(64, 0.25f);
    const auto inL = l, inR = r;
    chorus.process(l.data(), r.data(), l.data(), r.data(), 64, kRate, false);
    EXPECT_EQ(l, inL);
    EXPECT_EQ(r, inR);
}

TEST(CFxChorus, SilenceGateClosesAfter300QuietSamplesAndReopens)
{
    CFxChorus chorus;
    std::vector<float> l = noise(1000, 0.5f);
    // 1000 samples of noise, then 400 zeros (1000 to 1399), then 200 samples of 0.25.
    l.resize(1400, 0.0f);
    l.resize(1600, 0.25f);
    std::vector<float> r(l.size());
    chorus.process(l.data(), nullptr, l.data(), r.data(), int(l.size()), kRate, true);

    // The lines still sound for the first 299 quiet samples.
    EXPECT_TRUE(std::any_of(l.begin() + 1000, l.begin() + 1299, [](float v) { return v != 0.0f; }));
    // From the 300th quiet sample (index 1299) up to the end of the silence, both outputs are
    // exactly 0.
    for (int i = 1299; i < 1400; ++i)
    {
        ASSERT_EQ(l[size_t(i)], 0.0f) << i;
        ASSERT_EQ(r[size_t(i)], 0.0f) << i;
    }
    // Once the lines hold only the new constant, dry and wet add up: (x + x) * 0.66.
    EXPECT_NEAR(l.back(), 0.33f, 1e-6f);
    EXPECT_NEAR(r.back(), 0.33f, 1e-6f);
}

TEST(CFxChorus, StereoInputIsSummedIntoBothVoices)
{
    CFxChorus chorus;
    std::vector<float> l(400, 0.25f), r(400, 0.125f);
    chorus.process(l.data(), r.data(), l.data(), r.data(), 400, kRate, true);
    // 0.25 + 0.125 = 0.375 goes into each voice. Dry plus wet gives (0.375 + 0.375) × 0.66 =
    // 0.495.
    EXPECT_NEAR(l.back(), 2 * 0.375f * 0.66f, 1e-6f);
    EXPECT_NEAR(r.back(), 2 * 0.375f * 0.66f, 1e-6f);
}

TEST(CFxChorus, EchoesStayInsideTheirDelayRanges)
{
    // Impulses every 200 samples over two LFO cycles; each side's echo is found by its peak.
    CFxChorus chorus;
    // Two seconds, 88200 samples, is long enough for two LFO cycles.
    const int count = int(2 * kRate);
    std::vector<float> l(size_t(count), 0.0f), r(static_cast<size_t>(count));
    for (int i = 0; i < count; i += 200)
        l[size_t(i)] = 1.0f;
    chorus.process(l.data(), nullptr, l.data(), r.data(), count, kRate, true);

    auto echoDelays = [&](const std::vector<float>& out) {
        std::vector<int> delays;
        for (int i = 0; i + 200 <= count; i += 200)
        {
            // The search starts 5 samples after each impulse so the dry impulse is not taken as
            // the peak. It covers 190 samples, staying short of the next impulse.
            const auto begin = out.begin() + i + 5;
            delays.push_back(int(std::max_element(begin, begin + 190) - out.begin()) - i);
        }
        return delays;
    };
    const auto left = echoDelays(l), right = echoDelays(r);
    // The cubic read lies one sample behind the nominal delay.
    EXPECT_GE(*std::min_element(left.begin(), left.end()), 14);
    EXPECT_LE(*std::min_element(left.begin(), left.end()), 18);
    EXPECT_GE(*std::max_element(left.begin(), left.end()), 78);
    EXPECT_LE(*std::max_element(left.begin(), left.end()), 82);
    EXPECT_GE(*std::min_element(right.begin(), right.end()), 28);
    EXPECT_LE(*std::max_element(right.begin(), right.end()), 68);
}

TEST(CFxChorus, ClearedLinesForgetTheirContent)
{
    CFxChorus chorus;
    std::vector<float> l(100, 0.5f), r(100);
    chorus.process(l.data(), nullptr, l.data(), r.data(), 100, kRate, true);
    chorus.clearLines();
    std::vector<float> one(1, 0.5f), oneR(1);
    chorus.process(one.data(), nullptr, one.data(), oneR.data(), 1, kRate, true);
    // After clearing, one sample of 0.5 meets empty lines, so only the dry part remains: 0.5 ×
    // 0.66 = 0.33.
    EXPECT_FLOAT_EQ(one[0], 0.5f * 0.66f);
}
