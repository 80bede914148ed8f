#include "FftMagnitudes.h"
#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double kA4 = 439.94;  // note 69 of the default program

// Layer A sounding oscillator 1 alone, or oscillator 2 alone.
void soloOscillator1(CLayer& l, uint8_t waveform)
{
    l.Osc1_Waveform = waveform;
    l.Osc_Mix = { 0.0f, 0.0f };
}
void soloOscillator2(CLayer& l, uint8_t waveform)
{
    l.Osc2_Waveform = waveform;
    l.Osc_Mix = { 1.0f, 0.0f };
}
} // namespace

TEST(VoicePitch, Note69SoundsAt439_94HzAtEveryRate)
{
    for (float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        VoiceRig rig(rate);
        rig.noteOn(69);
        const auto out = rig.render(int(rate));
        EXPECT_NEAR(measureFrequency(out, rate, size_t(rate / 10)), kA4, 0.02) << rate;
    }
}

TEST(VoicePitch, Oscillator2WithoutKeyTrackingStaysAtKey60)
{
    for (int note : { 30, 69, 100 })
    {
        VoiceRig rig;
        soloOscillator2(rig.layer(), 1);
        rig.layer().Osc2_KbdTrack = 0;
        rig.pitchBend = 1.0f;  // ignored without key tracking
        rig.noteOn(note);
        const auto out = rig.render(44100);
        EXPECT_NEAR(measureFrequency(out, 44100, 4410), kA4 * std::exp2(-9.0 / 12.0), 0.02) << note;
    }
}

TEST(VoicePitch, BendAndOctaveShift)
{
    struct Case { float bend; uint8_t up, down, octave; double semitones; };
    const Case cases[] = { { 1.0f, 2, 0, 2, 2.0 }, { 0.0f, 2, 0, 2, -2.0 }, { 0.0f, 2, 12, 2, -12.0 },
                           { 0.5f, 2, 0, 4, 24.0 }, { 0.5f, 2, 0, 0, -24.0 },
                           { 0.5f, 2, 0, 200, 24.0 } };  // out of range: the highest shift
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.pitchBend = c.bend;
        rig.layer().Bend_Range_Up = c.up;
        rig.layer().Bend_Range_Down = c.down;
        rig.layer().Octave_Shift = c.octave;
        rig.noteOn(57);
        const auto out = rig.render(44100);
        EXPECT_NEAR(measureFrequency(out, 44100, 4410) / (kA4 / 2), std::exp2(c.semitones / 12.0), 1e-4)
            << c.semitones;
    }
}

TEST(VoicePitch, PortamentoGlidesFromTheLastNote)
{
    VoiceRig rig;
    rig.layer().Port_Time = { 0.5f, 0.0f };
    rig.layer().Last_Note = 57;
    rig.noteOn(69);
    const auto out = rig.render(44100);
    const std::vector<float> start(out.begin(), out.begin() + 1000);
    EXPECT_LT(measureFrequency(start, 44100), 330.0);
    EXPECT_NEAR(measureFrequency(out, 44100, 30000), kA4, 0.1);
    EXPECT_EQ(rig.layer().Last_Note, 69);
}

TEST(Oscillators, SawIsBandLimited)
{
    // Periods that fit 8192 samples exactly: partials fall on bins, anything else is alias or
    // interpolation leakage. Measured: the strongest other partial lies 102 dB below the fundamental
    // at 3.23 kHz (6 harmonics) and 108 dB below at 528 Hz (41 harmonics), the floor of
    // single-precision phases and tables.
    generateTablesOnce();
    const auto& image = builtInWavetables();
    for (int bin : { 600, 98 })
    {
        const float inc = float(2.0 * M_PI * bin / 8192.0);
        std::vector<float> x(8192);
        double phase = 0.0;
        for (auto& v : x)
        {
            v = readBandLimited(image, 2, inc, float(phase));
            phase = std::fmod(phase + inc, 2.0 * M_PI);
        }
        const auto mag = magnitudeSpectrum(x);
        double worst = 0.0;
        for (size_t k = 1; k < mag.size(); ++k)
            if (k % size_t(bin) != 0)
                worst = std::max(worst, mag[k]);
        EXPECT_LT(toDecibels(worst / mag[size_t(bin)]), -95.0) << bin;
        // The highest harmonic below Nyquist is present.
        const int top = 4095 / bin;
        EXPECT_NEAR(mag[size_t(top * bin)] / mag[size_t(bin)], 1.0 / top, 0.02 / top) << bin;
    }
}

TEST(Oscillators, PulseWidthExtremes)
{
    struct Case { float width; float lfo; double h2OverH1Min, h2OverH1Max; };
    // Width 0: a square (no even harmonics); 1: the narrowest pulse, all harmonics nearly alike;
    // LFO beyond the square's end is limited to it.
    const Case cases[] = { { 0.0f, 0.0f, 0.0, 0.01 }, { 1.0f, 0.0f, 0.95, 1.0 }, { 0.0f, -1.0f, 0.0, 0.01 } };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        soloOscillator1(rig.layer(), 0);
        rig.layer().Osc_PWidth = { c.width, 0.0f };
        rig.noteOn(45);
        const auto out = rig.render(44100, 256, c.lfo);
        const double f = kA4 / 4;
        const double h1 = magnitudeAt(out, f, 44100), h2 = magnitudeAt(out, 2 * f, 44100);
        EXPECT_GE(h2 / h1, c.h2OverH1Min) << c.width;
        EXPECT_LE(h2 / h1, c.h2OverH1Max) << c.width;
    }
}

namespace
{
// Oscillator 1 a sine alone in the mix, oscillator 2 a sine 5 octaves above key 60 that can
// modulate it (a note on A4 puts it at kA4 * 2^(-9/12) * 32).
void sineModulatedBySine(CLayer& l)
{
    soloOscillator1(l, 3);
    l.Osc2_Waveform = 5;
    l.Osc2_KbdTrack = 0;
    l.Osc2_Coarse = { 1.0f, 0.0f };
}

double firstUpperSidebandOverCarrier(const std::vector<float>& out)
{
    const double f2 = kA4 * std::exp2(-9.0 / 12.0) * 32.0;
    return magnitudeAt(out, kA4 + f2, 44100) / magnitudeAt(out, kA4, 44100);
}
} // namespace

TEST(Oscillators, FmIndexGrowsWithTheFifthPowerOfTheDepth)
{
    // Oscillator 2 (a sine 5 octaves above key 60) modulates oscillator 1 (sine): the first upper
    // sideband over the carrier is J1(b)/J0(b) with b = d^5 * (pi/2) / (2 sin(w2/2)), the summed
    // phase deviation of a sampled sine.
    auto sidebandRatio = [](float depth) {
        VoiceRig rig;
        auto& l = rig.layer();
        sineModulatedBySine(l);
        l.Osc1_FM_Amt = { depth, 0.0f };
        rig.noteOn(69);
        const auto out = rig.render(44100);
        return firstUpperSidebandOverCarrier(out);
    };
    const double w2 = 2.0 * M_PI * kA4 * std::exp2(-9.0 / 12.0) * 32.0 / 44100.0;
    const double bFull = (M_PI / 2) / (2.0 * std::sin(w2 / 2.0)), bHalf = bFull / 32.0;
    const double expected = (std::cyl_bessel_j(1.0, bFull) / std::cyl_bessel_j(0.0, bFull))
                            / (std::cyl_bessel_j(1.0, bHalf) / std::cyl_bessel_j(0.0, bHalf));
    EXPECT_NEAR(sidebandRatio(1.0f) / sidebandRatio(0.5f) / expected, 1.0, 0.03);
}

TEST(Oscillators, FmFromAMixedOutOscillator2IsHeardWhenARouteMovesItWithinAChunk)
{
    // LFO 1 (routed to FM, the knob at 0) is 0 at the start of every chunk and lfoLevel after it:
    // oscillator 2 is mixed out, but its FM reaches oscillator 1 whenever the route moves it.
    auto sidebandRatio = [](float lfoLevel) {
        VoiceRig rig;
        auto& l = rig.layer();
        sineModulatedBySine(l);
        l.Osc1_FM_Amt = { 0.0f, 0.0f };
        l.Lfo1_Destination = 4;
        rig.noteOn(69);
        constexpr int kBlock = 256;
        std::vector<float> out(44100, 0.0f), lfo(kBlock), zero(kBlock, 0.0f), gate(kBlock, 1.0f);
        for (int j = 0; j < kBlock; ++j)
            lfo[size_t(j)] = j % 32 == 0 ? 0.0f : lfoLevel;
        for (int done = 0; done + kBlock <= int(out.size()); done += kBlock)
            rig.voice.render(out.data() + done, kBlock, 44100.0f, lfo.data(), zero.data(), gate.data(), 1.0f,
                             zero.data(), nullptr, 0.0f);
        return firstUpperSidebandOverCarrier(out);
    };
    EXPECT_LT(sidebandRatio(0.0f), 1e-3);
    EXPECT_GT(sidebandRatio(0.8f), 1e-2);
}

TEST(Oscillators, HardSyncPutsTheFundamentalAtOscillator1)
{
    auto fundamental = [](uint8_t mode) {
        VoiceRig rig;
        auto& l = rig.layer();
        soloOscillator2(l, 1);
        l.Osc2_KbdTrack = 0;
        l.Osc2_Coarse = { 67.0f / 120.0f, 0.0f };
        l.Osc_Mode = mode;
        rig.noteOn(45);  // oscillator 1 at 110 Hz, oscillator 2 at about 392 Hz
        const auto out = rig.render(44100);
        return magnitudeAt(out, kA4 / 4, 44100);
    };
    EXPECT_GT(fundamental(1), 0.05);
    EXPECT_LT(fundamental(0), 0.002);
}

TEST(Oscillators, RingModulationIsTheProduct)
{
    VoiceRig rig;
    auto& l = rig.layer();
    soloOscillator2(l, 5);
    l.Osc1_Waveform = 3;
    l.Osc2_KbdTrack = 0;
    l.Osc2_Coarse = { 72.0f / 120.0f, 0.0f };  // about 523 Hz
    l.Osc_Mode = 2;
    rig.noteOn(57);  // 220 Hz
    const auto out = rig.render(44100);
    const double f1 = kA4 / 2, f2 = kA4 * std::exp2(3.0 / 12.0);
    // sin a * sin b = (cos(a - b) - cos(a + b)) / 2
    EXPECT_NEAR(magnitudeAt(out, f2 - f1, 44100), 0.5, 0.03);
    EXPECT_NEAR(magnitudeAt(out, f2 + f1, 44100), 0.5, 0.03);
    EXPECT_LT(magnitudeAt(out, f1, 44100), 0.005);
    EXPECT_LT(magnitudeAt(out, f2, 44100), 0.005);
}

TEST(Oscillators, SyncedNoiseIsALoopRestartedByOscillator1)
{
    auto render = [](uint8_t mode, float coarse) {
        VoiceRig rig;
        auto& l = rig.layer();
        soloOscillator2(l, 3);
        l.Osc_Mode = mode;
        l.Osc2_Coarse = { coarse, 0.0f };
        rig.noteOn(33);  // 55 Hz: 801.8 samples per cycle, longer than the 256-sample loop
        return rig.render(22050);
    };
    auto correlation = [](const std::vector<float>& x, size_t lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = 4000; i + lag < x.size(); ++i)
        {
            xy += double(x[i]) * x[i + lag];
            xx += double(x[i]) * x[i];
            yy += double(x[i + lag]) * x[i + lag];
        }
        return xy / std::sqrt(xx * yy);
    };
    const double period = 44100.0 / (kA4 / 8);
    const auto synced = render(1, 0.5f);
    EXPECT_GT(correlation(synced, size_t(std::lround(period))), 0.5);
    const auto free = render(0, 0.5f);
    EXPECT_LT(std::fabs(correlation(free, size_t(std::lround(period)))), 0.1);
    // Another coarse step plays another segment of the table.
    const auto other = render(1, 0.0f);
    EXPECT_NE(std::vector<float>(synced.begin() + 100, synced.begin() + 200),
              std::vector<float>(other.begin() + 100, other.begin() + 200));
}

TEST(Oscillators, DisabledOscillatorsLeaveOnlyTheWaveAndDither)
{
    VoiceRig rig;
    rig.layer().Osc_Enable = 0;
    rig.noteOn(60);
    const auto out = rig.render(4410);
    EXPECT_LT(peak(out), 1e-5);  // the dither alone is below 2^-18
}
