/*
 * Tests the oversampler's two modes. Decimate turns an internal rate of twice the host rate down
 * to the host rate, and interpolate turns half the host rate up to it. The resample helper fills
 * the internal buffers block by block and calls process for each 256-sample host block. The tests
 * cover passband level, rejection above host Nyquist, constant input, subnormal input, filter
 * state across mode changes, buffer growth, and skipping silence at rest.
 */
#include "core/dsp/COversampler.h"
#include "support/ToneMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double kHostRate = 44100.0;
constexpr int kHostBlock = 256;

// Runs `internal` (at the oversampler's internal rate) through a fresh oversampler in the given
// mode, block by block as the renderer does, and returns the host-rate output of the left channel.
std::vector<float> resample(COversampler& os, int mode, const std::vector<float>& internal)
{
    os.setMode(mode);
    // 512 samples cover the largest per-block need of either mode.
    os.setBufferSize(2 * kHostBlock);
    // Decimate consumes 512 internal samples per 256 host samples, and interpolate consumes 128.
    const int perBlock = mode == COversampler::kDecimate ? 2 * kHostBlock : kHostBlock / 2;
    // A leftover shorter than a full block is dropped.
    const int blocks = int(internal.size()) / perBlock;
    std::vector<float> out(size_t(blocks * kHostBlock));
    // The right output is discarded. Both channels get the same input, so the left is enough.
    std::vector<float> right(static_cast<size_t>(kHostBlock));
    for (int b = 0; b < blocks; ++b)
    {
        std::copy_n(internal.begin() + b * perBlock, perBlock, os.getInternalLeft());
        std::copy_n(internal.begin() + b * perBlock, perBlock, os.getInternalRight());
        os.process(out.data() + b * kHostBlock, right.data(), kHostBlock);
    }
    return out;
}

double internalRateFor(int mode) { return mode == COversampler::kDecimate ? 2 * kHostRate : kHostRate / 2; }
} // namespace

struct PassbandCase
{
    int mode;
    // The stuffed zeros halve the level: 20·log10(0.5) ≈ −6.0206 dB.
    double expectedDb;  // interpolation does not compensate for the stuffed zeros
};

static void PrintTo(const PassbandCase& c, std::ostream* os)
{
    *os << "mode " << c.mode;
}

class OversamplerPassband : public ::testing::TestWithParam<PassbandCase>
{
};

TEST_P(OversamplerPassband, FreshOversamplerPasses1kHz)
{
    const auto [mode, expectedDb] = GetParam();
    COversampler os;
    const double rate = internalRateFor(mode);
    // Half a second of sine at the internal rate. For decimate, 44100 internal samples become
    // 22050 host samples.
    const auto out = resample(os, mode, makeSine(1000.0, rate, int(rate / 2)));
    // The first 2000 output samples are skipped so the filter's start-up transient does not count.
    const double level = toDecibels(toneAmplitude(out, 1000.0, kHostRate, 2000, int(out.size())));
    EXPECT_NEAR(level, expectedDb, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Modes, OversamplerPassband,
                         ::testing::Values(PassbandCase { COversampler::kDecimate, 0.0 },
                                           PassbandCase { COversampler::kInterpolate, -6.0206 }));

TEST(COversampler, DecimatorRejectsToneAtThreeTenthsOfInternalRate)
{
    COversampler os;
    const double rate = 2 * kHostRate;
    // 0.3 × 88200 = 26460 Hz, which lies above the host Nyquist of 22050 Hz. rms × √2 turns the
    // RMS into a sine peak.
    const auto out = resample(os, COversampler::kDecimate, makeSine(0.3 * rate, rate, int(rate / 2)));
    const double peakDb = toDecibels(std::sqrt(2.0) * rms(out, 2000, int(out.size())));
    EXPECT_LE(peakDb, -80.0);
}

TEST(COversampler, DecimatorKeepsAndInterpolatorHalvesAConstant)
{
    for (const auto& [mode, expected] : { std::pair { COversampler::kDecimate, 1.0f },
                                          std::pair { COversampler::kInterpolate, 0.5f } })
    {
        COversampler os;
        const auto out = resample(os, mode, std::vector<float>(8192, 1.0f));
        // Only the last 100 samples are checked, once the filters have settled.
        for (size_t i = out.size() - 100; i < out.size(); ++i)
            ASSERT_NEAR(out[i], expected, 1e-3) << "mode " << mode << " sample " << i;
    }
}

TEST(COversampler, SubnormalInputGivesExactZero)
{
    const float tiny = std::numeric_limits<float>::denorm_min() * 7.0f;
    for (int mode : { COversampler::kDecimate, COversampler::kInterpolate })
    {
        COversampler os;
        const auto out = resample(os, mode, std::vector<float>(4096, tiny));
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; })) << mode;
    }
}

TEST(COversampler, UnchangedModeKeepsStatesAndNewModeClearsThem)
{
    COversampler os;
    // The constant charges the filter states.
    resample(os, COversampler::kDecimate, std::vector<float>(2048, 1.0f));

    // The same mode again: the filters still ring out the constant.
    auto tail = resample(os, COversampler::kDecimate, std::vector<float>(2 * kHostBlock, 0.0f));
    EXPECT_NE(tail[0], 0.0f);

    // Another mode and back: cleared, silence gives silence.
    os.setMode(COversampler::kInterpolate);
    tail = resample(os, COversampler::kDecimate, std::vector<float>(2 * kHostBlock, 0.0f));
    EXPECT_TRUE(std::all_of(tail.begin(), tail.end(), [](float v) { return v == 0.0f; }));
}

TEST(COversampler, BufferGrowsOnlyAndBlocksBeyondItAreSilent)
{
    COversampler os;
    os.setBufferSize(64);
    // A smaller size is ignored, so the buffer keeps 64 samples.
    os.setBufferSize(16);
    EXPECT_EQ(os.getBufferSize(), 64);

    std::fill_n(os.getInternalLeft(), 64, 1.0f);
    std::fill_n(os.getInternalRight(), 64, 1.0f);
    std::vector<float> l(100, 9.0f), r(100, 9.0f);
    os.process(l.data(), r.data(), 100);  // asks for 200 internal samples: only 64 exist
    // Decimating 64 internal samples gives 32 outputs (0 to 31). From 32 on, the output is zeroed
    // instead of being left at 9.
    EXPECT_NE(l[31], 9.0f);
    for (int i = 32; i < 100; ++i)
        ASSERT_EQ(l[size_t(i)], 0.0f) << i;
}

// Silence into filters at rest is skipped: the output is silence, and a tone that follows comes out
// exactly as from a fresh oversampler, so the skip neither clicks nor changes a sample.
TEST(COversampler, SilenceAtRestIsSkippedAndTheNextToneIsUnchanged)
{
    for (int mode : { COversampler::kDecimate, COversampler::kInterpolate })
    {
        const int perBlock = mode == COversampler::kDecimate ? 2 * kHostBlock : kHostBlock / 2;
        std::vector<float> tone(size_t(perBlock * 8));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * float(std::sin(0.03 * double(i)));

        COversampler used;
        resample(used, mode, tone);
        // 400 blocks of silence give the filter states time to decay fully to rest.
        const std::vector<float> silence(size_t(perBlock * 400), 0.0f);
        const auto quiet = resample(used, mode, silence);
        ASSERT_TRUE(used.isAtRest()) << mode;
        EXPECT_TRUE(std::all_of(quiet.end() - kHostBlock, quiet.end(), [](float v) { return v == 0.0f; })) << mode;

        COversampler fresh;
        // Exact vector equality: skipping must not change a single sample compared with a fresh
        // oversampler.
        EXPECT_EQ(resample(used, mode, tone), resample(fresh, mode, tone)) << mode;
    }
}
