#include "core/fx/CFxModChorus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
struct Unit
{
    int shortBase, longBase;
    float startPhase;
    int rate;

    CFxModChorus make() const
    {
        CFxModChorus chorus(shortBase, longBase, startPhase);
        chorus.setSampleRate(rate);
        return chorus;
    }
};

// The wet path's gain for a constant: what a settled constant 1 gives beyond the dry 0.7.
double wetGainAtDc(const Unit& unit)
{
    auto chorus = unit.make();
    std::vector<float> ones(static_cast<size_t>(unit.rate / 4), 1.0f);
    chorus.process(ones.data(), ones.data(), int(ones.size()));
    return ones.back() - 0.7;
}

// Feeds the ramp x[n] = n and reads back the delay the wet path applies at every sample: a ramp
// comes through the input filter as its DC gain times the ramp, late by a constant group delay,
// and through the linear interpolation exactly, so wet = dcGain * (n - delay - filterDelay).
std::vector<double> measuredDelays(const Unit& unit, int count)
{
    const double dcGain = wetGainAtDc(unit);
    auto chorus = unit.make();
    std::vector<float> buffer(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        buffer[size_t(i)] = float(i);
    chorus.process(buffer.data(), buffer.data(), count);
    std::vector<double> delays(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        delays[size_t(i)] = i - (buffer[size_t(i)] - 0.7 * i) / dcGain;
    return delays;
}

int lfoPeriodSamples(int rate) { return int(4294967296.0 / std::floor(0.55 * 4294967296.0 / rate)); }
} // namespace

struct SweepCase
{
    int shortBase, longBase, rate, expectedShort, expectedLong;
};

static void PrintTo(const SweepCase& c, std::ostream* os)
{
    *os << "(" << c.shortBase << ", " << c.longBase << ") at " << c.rate << " Hz";
}

class ModChorusSweep : public ::testing::TestWithParam<SweepCase>
{
};

TEST_P(ModChorusSweep, SweepsBetweenTheScaledDelays)
{
    const auto c = GetParam();
    const Unit unit { c.shortBase, c.longBase, 0.0f, c.rate };
    auto chorus = unit.make();
    EXPECT_EQ(chorus.getShortDelay(), float(c.expectedShort));
    EXPECT_EQ(chorus.getLongDelay(), float(c.expectedLong));
    EXPECT_GE(chorus.getRingCapacity(), c.expectedLong + 2);

    const int warmUp = c.expectedLong + 100;
    const auto delays = measuredDelays(unit, warmUp + lfoPeriodSamples(c.rate));
    const auto [lo, hi] = std::minmax_element(delays.begin() + warmUp, delays.end());
    EXPECT_NEAR(*hi - *lo, c.expectedLong - c.expectedShort, 1.0);
    // Both ends carry the same small filter delay.
    EXPECT_GE(*lo - c.expectedShort, 0.0);
    EXPECT_LE(*lo - c.expectedShort, 10.0);
    EXPECT_NEAR(*hi - c.expectedLong, *lo - c.expectedShort, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Rates, ModChorusSweep,
                         ::testing::Values(SweepCase { 68, 230, 44100, 68, 230 },
                                           SweepCase { 68, 230, 48000, 74, 250 },
                                           SweepCase { 68, 230, 96000, 148, 500 },
                                           SweepCase { 83, 247, 22050, 41, 123 },
                                           // 192 kHz at double rate: longer than the old 2,048-sample ring
                                           SweepCase { 83, 247, 384000, 722, 2150 }));

TEST(CFxModChorus, ConstantInputSettlesAtDryPlusWet)
{
    // 0.7 dry + 0.875 wet through an input filter of unity gain at DC.
    for (int rate : { 22050, 44100, 88200, 96000 })
        EXPECT_NEAR(wetGainAtDc({ 68, 230, 0.0f, rate }) + 0.7, 1.575, 1e-3) << rate;
}

TEST(CFxModChorus, SecondUnitStartsHalfACycleLater)
{
    const int half = lfoPeriodSamples(44100) / 2;
    const auto a = measuredDelays({ 68, 230, 0.0f, 44100 }, 3 * half);
    const auto b = measuredDelays({ 68, 230, 0.5f, 44100 }, 3 * half);
    // The first starts at its long end, the second at its short end.
    EXPECT_GT(a[400], 200.0);
    EXPECT_LT(b[400], 100.0);
    for (int i = 400; i < 2 * half; i += 97)
        ASSERT_NEAR(b[size_t(i)], a[size_t(i + half)], 0.5) << i;
}

TEST(CFxModChorus, GateClosesAfter3000QuietSamples)
{
    CFxModChorus chorus(68, 230, 0.0f);
    std::vector<float> buffer(4000, 0.0f);
    std::fill_n(buffer.begin(), 500, 0.5f);
    chorus.process(buffer.data(), buffer.data(), int(buffer.size()));
    EXPECT_NE(buffer[700], 0.0f);  // the echo of the loud part
    // The counter is updated over a whole 64-sample chunk before it is checked: the chunk that
    // holds the 3,000th quiet sample is already dry.
    const int closedFrom = (500 + 3000 - 1) / 64 * 64;
    for (int i = closedFrom; i < 4000; ++i)
        ASSERT_EQ(buffer[size_t(i)], 0.0f) << i;
}

TEST(CFxModChorus, ChunkingDoesNotChangeTheResult)
{
    CFxModChorus whole(83, 247, 0.5f), pieces(83, 247, 0.5f);
    std::vector<float> a(3000), b;
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = std::sin(float(i) * 0.01f);
    b = a;
    whole.process(a.data(), a.data(), 3000);
    // The gate and the filter flush work per chunk, so pieces of 64 give the same chunks.
    for (int start = 0; start < 3000; start += 64)
        pieces.process(b.data() + start, b.data() + start, std::min(64, 3000 - start));
    EXPECT_EQ(a, b);
}
