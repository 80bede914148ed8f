// The pure PAD renderer: zones, harmonic analysis, bands, the rendered files and their map.
#include "PadTestKit.h"
#include "support/TestHome.h"
#include "waves/pad/PadHarmonics.h"
#include "waves/pad/PadRenderer.h"
#include "waves/pad/PadBands.h"
#include "waves/pad/PadZones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace padkit;

TEST(PadZones, KeyRangesAndTieRule)
{
    // Eco mode is a single zone rooted at 60 that covers keys 0 to 127.
    const auto eco = makePadZones(nullptr, true);
    ASSERT_EQ(eco.size(), 1u);
    EXPECT_EQ(eco[0].rootKey, 60);
    EXPECT_EQ(eco[0].lowKey, 0);
    EXPECT_EQ(eco[0].highKey, 127);

    const auto zones = makePadZones(nullptr, false);
    ASSERT_EQ(zones.size(), 22u);
    // Zone z has its root at 21 + 4z (21 to 105) and covers root-1 to root+2. The first zone
    // stretches down to 0 and the last up to 127, so all keys are covered without overlap: zone 1
    // spans 24 to 27 and zone 2 starts at 28.
    for (size_t z = 0; z < zones.size(); ++z)
    {
        const int root = 21 + 4 * int(z);
        EXPECT_EQ(zones[z].rootKey, root);
        EXPECT_EQ(zones[z].lowKey, z == 0 ? 0 : root - 1) << root;
        EXPECT_EQ(zones[z].highKey, z == 21 ? 127 : root + 2) << root;
        // makePadZones leaves file names blank.
        EXPECT_TRUE(zones[z].fileName.empty());
    }
    // Keys halfway between two roots go to the lower one.
    EXPECT_EQ(findNearestZone(zones, 23), 0);
    // Key 27 lies 2 from both 25 and 29, so the tie goes to zone 1. Key 24 is 1 from 25 and 3 from
    // 21, so it also goes to zone 1.
    EXPECT_EQ(findNearestZone(zones, 27), 1);
    EXPECT_EQ(findNearestZone(zones, 24), 1);
    // An empty zone list yields -1.
    EXPECT_EQ(findNearestZone({}, 60), -1);
}

TEST(PadHarmonics, SineHasOneHarmonicAndSawFallsAsOneOverK)
{
    for (int n : { 2048, 1000, 7 })
    {
        // With n = 7 there are only 7/2+1 = 4 bins (0 to 3), so the sine goes at k = 2 instead of
        // 5.
        const int k = n > 7 ? 5 : 2;
        const auto sine = sineCycle(n, k, 12000.0);
        // Exact equality: a pure sine must give 1.0 in its own bin and exactly 0.0 in every other
        // bin.
        const auto h = harmonicMagnitudes(analyseHarmonics(sine.data(), n), n);
        ASSERT_EQ(h.size(), size_t(n / 2 + 1));
        for (size_t i = 0; i < h.size(); ++i)
            EXPECT_EQ(h[i], i == size_t(k) ? 1.0f : 0.0f) << "n " << n << " bin " << i;
    }
    const auto saw = sawCycle(2048);
    const auto h = harmonicMagnitudes(analyseHarmonics(saw.data(), 2048), 2048);
    // Bin k of a saw must hold 1/k, within 0.2 % of that value.
    for (int k = 1; k <= 20; ++k)
        EXPECT_NEAR(h[size_t(k)], 1.0 / k, 0.002 / k) << k;
}

TEST(PadHarmonics, SilentAndEmptySourcesGiveZerosNotNaN)
{
    const std::vector<int16_t> silence(2048, 0);
    for (float v : harmonicMagnitudes(analyseHarmonics(silence.data(), 2048), 2048))
        EXPECT_EQ(v, 0.0f);
    // A zero-length input still yields one bin (0/2+1), holding 0.0.
    EXPECT_EQ(harmonicMagnitudes(analyseHarmonics(nullptr, 0), 0), std::vector<float>({ 0.0f }));
    Wave empty;
    EXPECT_EQ(analysePadSource(empty), std::vector<float>({ 0.0f }));
}

TEST(PadSpectrum, BandExponentialFollowsTheLibrary)
{
    double worst = 0.0;
    // x2 steps by 1/1024 across 0 to 16. padExpNegative must stay within one part per million of
    // std::exp(-x2) over that whole range.
    for (float x2 = 0.0f; x2 <= 16.0f; x2 += 0.0009765625f)
        worst = std::max(worst, std::abs(double(padExpNegative(x2)) / std::exp(-double(x2)) - 1.0));
    EXPECT_LT(worst, 1e-6);
}

TEST(PadSpectrum, OneBandPeakWidthAndExactZeroEdges)
{
    PadParams params;
    const float f0 = padZoneFundamental(60);
    // Only harmonic 1 is present, at full strength, so exactly one band is drawn.
    const float h[] = { 0.0f, 1.0f };
    const auto amp = padBandAmplitudes(f0, params, h, 2);

    const auto peak = std::max_element(amp.begin(), amp.end());
    // The bin of f0 is f0 times kWaveLength over kOutputRate, and the peak must fall within half a
    // bin of it.
    const double centre = double(f0) * padwave::kWaveLength / padwave::kOutputRate;
    EXPECT_LE(std::abs(double(peak - amp.begin()) - centre), 0.5);

    // The e^-1 points lie half the bandwidth (70 cents of f0) either side of the centre.
    const double bandwidthBins = (std::pow(2.0, 70.0 / 1200.0) - 1.0) * f0 * padwave::kWaveLength / padwave::kOutputRate;
    // The bins at or above peak times e^-1 are counted, and their number must equal the band's
    // width in bins within 1.5.
    const auto wide = std::count_if(amp.begin(), amp.end(), [&](float a) { return a >= *peak * std::exp(-1.0f); });
    EXPECT_NEAR(double(wide), bandwidthBins, 1.5);

    // Non-zero exactly within sqrt(14.7128) half-bandwidths, 0.0 beyond.
    const auto first = std::find_if(amp.begin(), amp.end(), [](float a) { return a != 0.0f; }) - amp.begin();
    const auto last = amp.rend() - std::find_if(amp.rbegin(), amp.rend(), [](float a) { return a != 0.0f; }) - 1;
    // The band reaches sqrt(14.71280603) half-bandwidths either side of its centre bin. It is
    // exactly 0.0 outside that reach and strictly positive inside.
    const double reach = std::sqrt(14.71280603) * bandwidthBins / 2.0;
    EXPECT_NEAR(double(first), centre - reach, 1.0);
    EXPECT_NEAR(double(last), centre + reach, 1.0);
    // No zero may appear between the first and last non-zero bins.
    EXPECT_TRUE(std::all_of(amp.begin() + first, amp.begin() + last + 1, [](float a) { return a > 0.0f; }));
}

TEST(PadSpectrum, FastLoopEqualsEveryBinLoopBitForBit)
{
    const auto saw = sawCycle(256);
    const auto h = harmonicMagnitudes(analyseHarmonics(saw.data(), 256), 256);
    PadParams stretched;
    stretched.stretch = 0.001f;
    stretched.bandwidthScale = 1.3f;
    // Covers low key 21, middle key 60 with stretch and wider bands, and high key 105. The fast
    // loop must match the every-bin loop byte for byte, not just closely.
    for (const auto& [key, params] : { std::pair { 21, PadParams {} }, std::pair { 60, stretched },
                                       std::pair { 105, PadParams {} } })
    {
        const float f0 = padZoneFundamental(key);
        const auto fast = padBandAmplitudes(f0, params, h.data(), int(h.size()));
        const auto every = padBandAmplitudesEveryBin(f0, params, h.data(), int(h.size()));
        ASSERT_EQ(fast.size(), every.size());
        EXPECT_EQ(std::memcmp(fast.data(), every.data(), fast.size() * sizeof(float)), 0) << "key " << key;
    }
}

TEST(PadSpectrum, PhasesAreUniformAndSeeded)
{
    PadPhaseGenerator a(7), b(7), c(8);
    const auto pa = padPhases(a), pb = padPhases(b), pc = padPhases(c);
    // The same seed gives the same phases, and a different seed gives different ones.
    EXPECT_EQ(pa, pb);
    EXPECT_NE(pa, pc);
    double mean = 0.0;
    for (uint16_t p : pa)
    {
        // Every phase lies in [0, kPadPhaseSteps), and the mean must come within 0.5 % of the
        // midpoint.
        ASSERT_LT(p, kPadPhaseSteps);
        mean += double(p) / double(pa.size());
    }
    EXPECT_NEAR(mean, kPadPhaseSteps / 2.0, kPadPhaseSteps * 0.005);
}

namespace
{
struct RenderFolder
{
    ScopedTestHome home;
    // Declared after home, so home is already built when this initialiser runs.
    juce::File folder = home.home().getChildFile("pad");
    // The folder is created in the constructor, so each test starts with it present.
    RenderFolder() { folder.createDirectory(); }
    juce::String map() const { return folder.getChildFile("ps.sfz").loadFileAsString(); }
};
} // namespace

TEST(PadRender, EcoSineIsOneBandAroundMiddleC)
{
    RenderFolder out;
    const auto source = sourceFrom(sineCycle());
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(renderPadSet(out.folder, *source, true, 1));

    // The eco map is a header line plus one region for 60.wav over keys 0 to 127, with CRLF line
    // ends.
    EXPECT_EQ(out.map(), "// quorpad\r\n<region> sample=60.wav pitch_keycenter=60 lokey=0 hikey=127\r\n");
    const auto wav = readWav(out.folder.getChildFile("60.wav"));
    ASSERT_TRUE(wav.ok);
    EXPECT_EQ(wav.formatTag, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.rate, 44100u);
    // A rendered zone file holds 262144 frames of 16-bit mono at 44100 Hz.
    ASSERT_EQ(wav.samples.size(), 262144u);
    int peak = 0;
    for (int16_t s : wav.samples)
        peak = std::max(peak, std::abs(int(s)));
    // The peak is pinned to 23170, within 1.
    EXPECT_NEAR(peak, 23170, 1);

    const auto m = magnitudes(wav.samples);
    double total = 0.0, band = 0.0;
    for (size_t i = 0; i < m.size(); ++i)
        total += m[i] * m[i];
    for (int i = binOf(261.6 - 25.0); i <= binOf(261.6 + 25.0); ++i)
        band += m[size_t(i)] * m[size_t(i)];
    // More than 99.9 % of the energy must lie within 25 Hz of 261.6 Hz.
    EXPECT_GT(band / total, 0.999);
}

TEST(PadRender, NormalSetHas22ZonesInOrder)
{
    RenderFolder out;
    const auto source = sourceFrom(sineCycle());
    ASSERT_TRUE(renderPadSet(out.folder, *source, false, 2));
    // The expected map is built from makePadZones in order. Regions must therefore be written in
    // zone order, with file names made from each root key plus ".wav".
    juce::String expected = "// quorpad\r\n";
    for (const auto& zone : makePadZones(nullptr, false))
    {
        const juce::String name = juce::String(zone.rootKey) + ".wav";
        expected << "<region> sample=" << name << " pitch_keycenter=" << zone.rootKey << " lokey=" << zone.lowKey
                 << " hikey=" << zone.highKey << "\r\n";
        const auto wav = readWav(out.folder.getChildFile(name));
        EXPECT_EQ(wav.samples.size(), 262144u) << name;
    }
    EXPECT_EQ(out.map(), expected);
    // 22 zone files plus ps.sfz, and nothing else.
    EXPECT_EQ(out.folder.getNumberOfChildFiles(juce::File::findFiles), 23);
}

TEST(PadRender, SawBandsFollowItsHarmonicsAndLoopWithoutAClick)
{
    RenderFolder out;
    const auto source = sourceFrom(sawCycle());
    ASSERT_TRUE(renderPadSet(out.folder, *source, true, 3));
    const auto wav = readWav(out.folder.getChildFile("60.wav"));
    ASSERT_TRUE(wav.ok);
    const auto m = magnitudes(wav.samples);

    const double f0 = 261.6256;
    const double first = bandSum(m, f0, 30.0);
    // The summing width grows with k (30 Hz times k). The k-th band must hold 1/k of the first
    // band's sum, as a saw's harmonics do.
    for (int k = 2; k <= 3; ++k)
        EXPECT_NEAR(bandSum(m, k * f0, 30.0 * k) / first, 1.0 / k, 0.03 / k) << "harmonic " << k;
    // Between the bands the circular spectrum is empty but for the 16-bit rounding.
    const double peakBin = *std::max_element(m.begin(), m.end());
    // Halfway between harmonics 1 and 2, the magnitude is under a thousandth of the peak.
    EXPECT_LT(m[size_t(binOf(1.5 * f0))], peakBin * 1e-3);

    // The last sample runs into the first like any other neighbour.
    int largestStep = 0;
    for (size_t i = 1; i < wav.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
    // The step from the last sample back to the first may be no larger than the largest step
    // inside the file, so looping the whole file adds no jump.
    EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), largestStep);
}

TEST(PadRender, SilentSourceGivesSilentFiles)
{
    RenderFolder out;
    const auto source = sourceFrom(std::vector<int16_t>(1024, 0));
    ASSERT_TRUE(renderPadSet(out.folder, *source, true, 4));
    const auto wav = readWav(out.folder.getChildFile("60.wav"));
    ASSERT_EQ(wav.samples.size(), 262144u);
    EXPECT_TRUE(std::all_of(wav.samples.begin(), wav.samples.end(), [](int16_t s) { return s == 0; }));
}

TEST(PadRender, FailedZoneWriteLeavesNoMap)
{
    RenderFolder out;
    // A folder that is not empty stands where the zone file goes, so it cannot be written.
    out.folder.getChildFile("60.wav").getChildFile("keep").create();
    const auto source = sourceFrom(sineCycle());
    EXPECT_FALSE(renderPadSet(out.folder, *source, true, 5));
    // renderPadSet returns false and writes no ps.sfz, so a failed render never looks like a
    // cached set.
    EXPECT_FALSE(out.folder.getChildFile("ps.sfz").exists());
}
