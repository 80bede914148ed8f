// SoundFont instruments as they sound: loops that pass their seam without a click, and pitch that
// takes in each sample's own correction, on the distribution's General MIDI fonts (installed by
// scripts/deps.sh; skipped where absent) and on small fonts made here.
#include "RiffBuilder.h"
#include "processor/CHalvexa.h"
#include "core/voice/WaveOscillator.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"
#include "tools/OfflineRender.h"
#include "waves/CInputStream.h"
#include "waves/CWaveSet.h"
#include "waves/SoundFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
const char* const kTimGM6mb = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const char* const kGeneralMidiFonts[] = { kTimGM6mb, "/usr/share/sounds/sf2/sf_GMbank.sf2" };

std::unique_ptr<CWaveSet> loadInstrument(CInputStream& stream, int index)
{
    auto set = std::make_unique<CWaveSet>();
    EXPECT_TRUE(set->loadSoundFont(stream, index)) << index;
    set->setSampleRate(44100.0f);
    return set;
}

int findInstrument(CInputStream& stream, const std::string& name)
{
    const auto names = soundFontInstrumentNames(stream);
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : int(found - names.begin());
}

// Layer A of a fresh processor plays only the set; the left output from `skip` seconds on.
std::vector<float> renderThroughProcessor(std::unique_ptr<CWaveSet> set, int note, double seconds, double skip = 0.3)
{
    CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
    processor.getCurrentProgramRecord().layers[0].Osc_Enable = 0;
    processor.getWaveLoader(0).setWaveSet(std::move(set), processor.getRenderLock());
    RenderRequest request;
    request.seconds = seconds;
    addNote(request.midi, note, 100, 0.0, seconds + 1.0);
    const auto result = renderOffline(processor, request);
    EXPECT_TRUE(result.error.isEmpty()) << result.error;
    const auto* left = result.audio.getReadPointer(0);
    return { left + int(skip * request.sampleRate), left + result.audio.getNumSamples() };
}

double centsBetween(double hz, double reference) { return 1200.0 * std::log2(hz / reference); }

// The fundamental of a real instrument's tone, looked for within a semitone and a half of `near`:
// the lag of the largest autocorrelation, refined between its neighbours. Zero crossings would count
// a strong second harmonic.
double fundamentalNear(const std::vector<float>& x, double rate, double near)
{
    const auto correlation = [&](int lag) {
        double sum = 0.0;
        for (size_t i = 0; i + size_t(lag) < x.size(); ++i)
            sum += double(x[i]) * double(x[i + size_t(lag)]);
        return sum / double(x.size() - size_t(lag));
    };
    const int shortest = int(rate / (near * std::pow(2.0, 1.5 / 12.0)));
    const int longest = int(rate / (near * std::pow(2.0, -1.5 / 12.0))) + 1;
    int best = shortest;
    double bestValue = correlation(shortest);
    for (int lag = shortest + 1; lag <= longest; ++lag)
        if (const double c = correlation(lag); c > bestValue)
            best = lag, bestValue = c;
    const double before = correlation(best - 1), after = correlation(best + 1);
    const double shift = 0.5 * (before - after) / (before - 2.0 * bestValue + after);
    return rate / (double(best) + shift);
}

// The largest second difference of the output where the oscillator's reads reach the data that
// depends on the frames around the loop's ends, and the largest one inside the loop.
struct SeamFigures
{
    double seam = 0.0;
    double inside = 0.0;
    double ratio() const { return inside > 0.0 ? seam / inside : 0.0; }
};

// Plays wave `zone` of the set through the wave oscillator, at a step of 1.7 doubled-rate samples,
// for a few passes of its loop.
SeamFigures seamFigures(const CWaveSet& set, int zone)
{
    const Wave& wave = *set.waves[size_t(zone)];
    const double start = wave.firstLoop.loopStart, end = wave.firstLoop.loopEnd;
    constexpr double kStep = 1.7;
    constexpr double kReach = 48.0;  // doubled-rate samples the upsampler takes from around an end
    WavePlayState state;
    state.zone = zone;
    const float rate = float(kStep / double(wave.increment));
    std::vector<double> positions, out;
    const double travel = end + 4.0 * (end - start);
    for (int n = 0; n < int(travel / kStep); ++n)
    {
        positions.push_back(state.position);
        out.push_back(double(playWave(state, &set, rate)));
    }
    SeamFigures f;
    const auto nearSeam = [&](double p) { return p >= end - kReach || (p >= start && p < start + kReach); };
    for (size_t n = 1; n + 1 < out.size(); ++n)
    {
        if (positions[n - 1] < start)
            continue;  // still before the loop
        const double d2 = std::abs(out[n + 1] - 2.0 * out[n] + out[n - 1]);
        const bool seam = nearSeam(positions[n - 1]) || nearSeam(positions[n]) || nearSeam(positions[n + 1]);
        (seam ? f.seam : f.inside) = std::max(seam ? f.seam : f.inside, d2);
    }
    return f;
}

// Largest second difference against the size of a sine's: 1 for a clean tone, far more with a click.
double clickiness(const std::vector<float>& x)
{
    double peak = 0.0, sum = 0.0;
    for (size_t n = 1; n + 1 < x.size(); ++n)
    {
        const double d2 = double(x[n + 1]) - 2.0 * double(x[n]) + double(x[n - 1]);
        peak = std::max(peak, std::abs(d2));
        sum += d2 * d2;
    }
    return peak / (std::sqrt(2.0 * sum / double(x.size() - 2)));
}

// One instrument over a 440 Hz sine of 3,000 frames at 44 kHz (100 frames a cycle), recorded at key
// 69, followed by the 46 zero frames every font has after a sample.
riff::SoundFont sineFont(uint32_t loopStart, uint32_t loopEnd, int8_t correction = 0,
                         const std::vector<riff::Generator>& tuning = {})
{
    riff::SoundFont sf;
    for (int i = 0; i < 3000; ++i)
        sf.data.push_back(int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * i / 100.0))));
    sf.data.resize(3046, 0);
    sf.instruments = { { "Sine", 0 }, { "EOI", 1 } };
    sf.bags = { { 0 } };
    sf.generators = { { sfSampleModes, 1 } };
    sf.generators.insert(sf.generators.end(), tuning.begin(), tuning.end());
    sf.generators.push_back({ sfSampleId, 0 });
    sf.bags.push_back({ uint16_t(sf.generators.size()) });
    riff::SampleHeader sine { "Sine", 0, 3000, loopStart, loopEnd, 44000, 69 };
    sine.correction = correction;
    sf.samples = { sine, { "EOS", 0, 0, 0, 0, 0, 0 } };
    return sf;
}

std::unique_ptr<CWaveSet> loadFont(const riff::SoundFont& sf)
{
    const auto bytes = sf.build();
    CMemoryInputStream stream(bytes.data(), bytes.size());
    return loadInstrument(stream, 0);
}
} // namespace

TEST(SoundFontPlayback, LoopSeamsOfRealFontsSoundLikeTheInsideOfTheLoop)
{
    for (const char* path : kGeneralMidiFonts)
    {
        SCOPED_TRACE(path);
        auto stream = CStdFileInputStream::open(path);
        if (stream == nullptr)
            continue;
        int looped = 0, clicking = 0;
        double worst = 0.0;
        for (int i = 0; i < countSoundFontInstruments(*stream); ++i)
        {
            const auto set = loadInstrument(*stream, i);
            for (size_t z = 0; z < set->waves.size(); ++z)
            {
                const Wave& w = *set->waves[z];
                if (!w.hasLoop() || w.firstLoop.loopEnd - w.firstLoop.loopStart < 400)
                    continue;  // too short to have an inside to compare with
                const auto f = seamFigures(*set, int(z));
                ++looped;
                clicking += f.ratio() > 2.0 ? 1 : 0;
                worst = std::max(worst, f.ratio());
            }
        }
        // The few left are loops whose own ends do not meet smoothly in the font.
        EXPECT_GT(looped, 100);
        EXPECT_LE(clicking, looped / 25) << looped << " looped waves, the roughest seam " << worst << " times its loop";
    }
}

TEST(SoundFontPlayback, LoopsOfAHandMadeFontPlayWithoutAClick)
{
    ScopedTestHome home;
    struct Row { uint32_t start, end; const char* what; };
    const Row rows[] = {
        { 0, 3000, "the whole sample" },
        { 1000, 3000, "ending at the sample's end" },
        { 990, 2990, "ending ten frames before it" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        const auto out = renderThroughProcessor(loadFont(sineFont(row.start, row.end)), 69, 1.5);
        EXPECT_NEAR(measureFrequency(out, 44100.0), 440.0, 0.5);
        EXPECT_LT(clickiness(out), 1.2);
    }
}

TEST(SoundFontPlayback, SamplePitchCorrectionAddsToTheZoneTuning)
{
    ScopedTestHome home;
    struct Row { int8_t correction; std::vector<riff::Generator> tuning; double cents; };
    const Row rows[] = {
        { 0, {}, 0.0 },
        { 50, {}, 50.0 },
        { -30, { { sfCoarseTune, 1 }, { sfFineTune, 10 } }, 80.0 },
        { 99, { { sfFineTune, uint16_t(-99) } }, 0.0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.cents);
        const auto out = renderThroughProcessor(loadFont(sineFont(1000, 3000, row.correction, row.tuning)), 69, 1.0);
        EXPECT_NEAR(measureFrequency(out, 44100.0), 440.0 * std::pow(2.0, row.cents / 1200.0), 0.5);
    }
}

TEST(SoundFontPlayback, ARealFontsInstrumentPlaysInTune)
{
    auto stream = CStdFileInputStream::open(kTimGM6mb);
    if (stream == nullptr)
        GTEST_SKIP() << kTimGM6mb << " is not installed";
    ScopedTestHome home;
    const int flute = findInstrument(*stream, "Flute TB");
    ASSERT_GE(flute, 0);
    for (int note : { 60, 69 })
    {
        SCOPED_TRACE(note);
        const auto out = renderThroughProcessor(loadInstrument(*stream, flute), note, 1.5);
        const double expected = 440.0 * std::pow(2.0, (note - 69) / 12.0);
        const double hz = fundamentalNear(out, 44100.0, expected);
        // Within the samples' own tuning: 57 cents sharp at 69 and 40 flat at 60 without the correction.
        EXPECT_NEAR(centsBetween(hz, expected), 0.0, 20.0) << hz << " Hz";
    }
}
