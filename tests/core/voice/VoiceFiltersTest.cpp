/*
 * Tests the per-voice filters: the cutoff map from parameter to Hz and its limit against the rate,
 * the measured steady gain of the new filter's low- and high-pass types, types Formant24 to
 * YFilter24 staying bit-identical whatever the filter model, models 1, 2 and 3 giving alike levels
 * for a quiet input, full resonance staying finite and bounded, and the multi-lane filter giving
 * exactly the scalar results. The helper newFilterGainDb feeds a sine through processNewFilter one
 * sample at a time with its own state.
 */
#include "VoiceRig.h"
#include "core/voice/VoiceFilters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Steady-state gain in dB of the zero-delay filter (model 2: drive 2, output x8 x0.5) for a sine.
double newFilterGainDb(int type, float cutoff, float resonance, double hz, double rate = 44100.0)
{
    NewFilterState s;
    // The coefficient is computed once, so the cutoff stays fixed for the whole second.
    const float g = newFilterGain(cutoff, float(rate));
    const int n = int(rate);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        // The sine's amplitude is 0.1, so its RMS is 0.1/√2, about 0.0707, the 0 dB reference
        // below.
        const float x = 0.1f * float(std::sin(2.0 * M_PI * hz * i / rate));
        const float y = processNewFilter(s, x * 2.0f, g, 4.0f * resonance, type) * 8.0f * 0.5f;
        // Only the second half is summed, which leaves the settling at the start out of the
        // measurement.
        if (i >= n / 2)
            sum += double(y) * y;
    }
    // The output RMS over the reference RMS, in dB: 0 means the sine passes at unity gain.
    return toDecibels(std::sqrt(sum / (n / 2)) / (0.1 / std::sqrt(2.0)));
}
} // namespace

TEST(VoiceFilters, NewFilterCutoffMap)
{
    EXPECT_NEAR(newFilterCutoffHz(0.0f), 21.8, 0.1);
    EXPECT_NEAR(newFilterCutoffHz(0.5f), 849.8, 0.5);
    EXPECT_NEAR(newFilterCutoffHz(95.0f / 127.0f), 5228.0, 3.0);
    EXPECT_NEAR(newFilterCutoffHz(1.0f), 15900.0, 100.0);
    // A parameter below 0 gives the same cutoff as 0.
    EXPECT_NEAR(newFilterCutoffHz(-3.0f), newFilterCutoffHz(0.0f), 1e-3);
    // Continuous where the two pieces meet.
    EXPECT_NEAR(newFilterCutoffHz(95.0f / 127.0f - 1e-6f), newFilterCutoffHz(95.0f / 127.0f + 1e-6f), 1.0);
    // Never above 0.4 x the rate.
    EXPECT_FLOAT_EQ(newFilterGain(1.0f, 22050.0f), std::tan(3.1415925f * 0.4f));
    EXPECT_LT(newFilterGain(1.0f, 44100.0f), std::tan(3.1415925f * 0.4f));
}

TEST(VoiceFilters, LowPass24PassesTheBassAndStopsTheTreble)
{
    // Cutoff 0.5 is about 850 Hz, so 100 Hz lies well below it and 8500 Hz about ten times above
    // it.
    EXPECT_NEAR(newFilterGainDb(LowPass24, 0.5f, 0.0f, 100.0), 0.0, 0.5);
    EXPECT_LT(newFilterGainDb(LowPass24, 0.5f, 0.0f, 8500.0), -60.0);
    EXPECT_NEAR(newFilterGainDb(LowPass12, 0.5f, 0.0f, 100.0), 0.0, 0.5);
    EXPECT_LT(newFilterGainDb(HighPass24, 0.5f, 0.0f, 100.0), -30.0);
    EXPECT_NEAR(newFilterGainDb(HighPass24, 0.5f, 0.0f, 8500.0), 0.0, 1.0);
}

TEST(VoiceFilters, FilterModelLeavesTypes6To11Alone)
{
    // The range is inclusive from Formant24 to YFilter24.
    for (uint8_t type = Formant24; type <= YFilter24; ++type)
    {
        std::vector<float> reference;
        // The first model's output becomes the reference, and each other model must match it bit
        // for bit.
        for (const uint8_t model : std::initializer_list<uint8_t> { 0, 2, 3 })
        {
            VoiceRig rig;
            rig.layer().Filter_Type = type;
            rig.layer().Filter_Model = model;
            rig.layer().Fil_Freq = { 0.6f, 0.0f };
            rig.layer().Fil_Resonance = { 0.5f, 0.0f };
            rig.noteOn(48);
            const auto out = rig.render(4096);
            // The RMS floor keeps two silent outputs from passing as equal.
            EXPECT_GT(rms(out), 1e-3) << int(type);
            if (reference.empty())
                reference = out;
            else
                EXPECT_EQ(out, reference) << int(type) << " " << int(model);
        }
    }
}

TEST(VoiceFilters, ModelDrivesTheNewFilter)
{
    // A quiet input sounds alike in models 2 and 3 (drive and compensation cancel).
    auto level = [](uint8_t model) {
        VoiceRig rig;
        rig.layer().Filter_Model = model;
        rig.layer().Filter_Type = LowPass24;
        rig.layer().Fil_Freq = { 0.7f, 0.0f };
        // A gain of 0.05 keeps the input quiet enough for the comparison above.
        rig.layer().Amp_Gain = { 0.05f, 0.0f };
        rig.noteOn(48);
        // The RMS starts at sample 2048, after the note's start.
        return rms(rig.render(8192), 2048);
    };
    EXPECT_NEAR(level(2) / level(3), 1.0, 0.05);
    EXPECT_NEAR(level(2) / level(1), 1.0, 0.05);
}

TEST(VoiceFilters, FullResonanceOnFullScaleInputStaysBounded)
{
    // Every model, every filter type and three cutoffs, each at full resonance with a full-scale
    // pulse.
    for (const uint8_t model : std::initializer_list<uint8_t> { 0, 2, 3 })
        for (uint8_t type = 0; type < kNumFilterTypes; ++type)
            for (float cutoff : { 0.05f, 0.5f, 1.0f })
            {
                VoiceRig rig;
                auto& l = rig.layer();
                l.Filter_Type = type;
                l.Filter_Model = model;
                l.Fil_Freq = { cutoff, 0.0f };
                l.Fil_Resonance = { 1.0f, 0.0f };
                l.Osc1_Waveform = 0;  // pulse: full-scale steps
                l.Wave_Level = { 1.0f, 0.0f };
                rig.noteOn(36);
                const auto out = rig.render(22050);
                bool finite = true;
                for (float v : out)
                    finite = finite && std::isfinite(v);
                EXPECT_TRUE(finite) << int(model) << " " << int(type) << " " << cutoff;
                // Output may overshoot 1 but must stay finite and under 40.
                EXPECT_LT(peak(out), 40.0) << int(model) << " " << int(type) << " " << cutoff;
            }
}

// The lanes give, lane by lane, exactly the scalar filter's samples and states, however many lanes
// are in use and whichever vectors (eight-wide AVX2 or four-wide) run them.
TEST(VoiceFilters, LanesMatchTheScalarFilterForEveryWidthAndCount)
{
    constexpr int kSamples = 300;
    // The four-wide path is always tested; the eight-wide path is added only where AVX2 is
    // available, since passing false selects it.
    std::vector<bool> widths { true };
    if (newFilterLanesUseAvx2())
        widths.push_back(false);
    for (const bool fourWide : widths)
        for (const int type : { int(LowPass24), int(HighPass12), int(BandPass24) })
            for (const int used : { 1, 3, 5, 8, 9, 16 })
            {
                forceFourWideFilterLanes(fourWide);
                // All kFilterLanes lanes get data; lanes past the used count hold zeros.
                std::vector<std::vector<float>> x(kFilterLanes), g(kFilterLanes), expected(kFilterLanes);
                NewFilterLanes lanes;
                std::vector<NewFilterState> states(kFilterLanes);
                float* xs[kFilterLanes];
                const float* gs[kFilterLanes];
                for (int v = 0; v < kFilterLanes; ++v)
                {
                    const bool inUse = v < used;
                    for (int j = 0; j < kSamples; ++j)
                    {
                        // Each lane plays its own frequency, so a swapped lane changes the result.
                        x[size_t(v)].push_back(inUse ? std::sin(0.05f * float(j * (v + 1))) * 0.9f : 0.0f);
                        // The coefficient rises a little each sample, so the lanes must use a
                        // per-sample value, not the first one.
                        g[size_t(v)].push_back(inUse ? 0.05f + 0.01f * float(v) + 1e-4f * float(j) : 0.0f);
                    }
                    // The chained assignment gives lanes.k and the scalar state's s0 the same
                    // per-lane value, 0 to 0.8 in steps of 0.2 by v % 5; lanes.s0 then copies it
                    // so both filters start alike.
                    lanes.k[v] = states[size_t(v)].s0 = inUse ? 0.2f * float(v % 5) : 0.0f;
                    lanes.s0[v] = states[size_t(v)].s0;
                    // Expected starts as a copy of the input and the scalar filter overwrites it
                    // sample by sample, computed before the lanes run on x.
                    expected[size_t(v)] = x[size_t(v)];
                    for (int j = 0; j < kSamples; ++j)
                        expected[size_t(v)][size_t(j)] = processNewFilter(states[size_t(v)], x[size_t(v)][size_t(j)],
                                                                          g[size_t(v)][size_t(j)], lanes.k[v], type);
                    xs[v] = x[size_t(v)].data();
                    gs[v] = g[size_t(v)].data();
                }
                // The lanes filter x in place, so x is compared with the scalar output.
                runNewFilterLanes(lanes, xs, gs, type, kSamples, used);
                // Only the lanes in use are checked, for samples and for the final s3 and hPrev.
                for (int v = 0; v < used; ++v)
                {
                    ASSERT_EQ(x[size_t(v)], expected[size_t(v)]) << "four-wide " << fourWide << " type " << type
                                                                 << " used " << used << " lane " << v;
                    EXPECT_EQ(lanes.s3[v], states[size_t(v)].s3);
                    EXPECT_EQ(lanes.hPrev[v], states[size_t(v)].hPrev);
                }
            }
    // The default width is restored, since the forced width would otherwise carry into later
    // tests.
    forceFourWideFilterLanes(false);
}
