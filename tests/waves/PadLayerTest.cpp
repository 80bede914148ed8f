// A layer in PAD mode, heard from outside: the starter "PAD Organ" renders its set into the cache
// on first use, plays at the key's pitch through the processor and through the render tool, and
// switching eco mode loads the other cache; single cycles, longer tones and loops all play at the
// pitch their root key gives them.
#include "PadTestKit.h"
#include "WaveBankFiles.h"
#include "core/engine/EngineData.h"
#include "core/util/FixedName.h"
#include "processor/CHalvexa.h"
#include "patches/StarterContent.h"
#include "support/RenderToolRun.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"
#include "tools/OfflineRender.h"
#include "waves/pad/PadCache.h"
#include "waves/pad/PadGenerator.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
constexpr int kPadOrganProgram = 16;
constexpr int kWaveChoirProgram = 9;

// The lowest partial that stands out, in Hz: the energy of the Hann-windowed spectrum within 8 Hz
// of each step of 2 Hz, the first step reaching a tenth of the strongest, then the strongest step
// within the next 6 %. A PAD band is tens of bins wide, so single bins are not trusted.
double lowestStrongPartial(const std::vector<float>& x, double rate)
{
    const int n = int(x.size());
    std::vector<double> in(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        in[size_t(i)] = x[size_t(i)] * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / n));
    std::vector<std::complex<double>> out(size_t(n / 2 + 1));
    const fftw_plan plan =
        fftw_plan_dft_r2c_1d(n, in.data(), reinterpret_cast<fftw_complex*>(out.data()), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    const double binHz = rate / n;
    auto energy = [&](double hz) {
        double sum = 0.0;
        for (int i = int((hz - 8.0) / binHz); i <= int((hz + 8.0) / binHz); ++i)
            sum += std::norm(out[size_t(i)]);
        return sum;
    };
    std::vector<double> steps;
    for (double hz = 40.0; hz < 8000.0; hz += 2.0)
        steps.push_back(energy(hz));
    const double strongest = *std::max_element(steps.begin(), steps.end());
    size_t first = 0;
    while (steps[first] < strongest / 10.0)
        ++first;
    size_t best = first;
    const double firstHz = 40.0 + 2.0 * double(first);
    for (size_t i = first; i < steps.size() && 40.0 + 2.0 * double(i) < firstHz * 1.06; ++i)
        if (steps[i] > steps[best])
            best = i;
    return 40.0 + 2.0 * double(best);
}

// The energy-weighted mean frequency from 40 Hz to 12 kHz. A PAD band keeps its partial's place but
// holds less energy the higher (and wider) it is, so a PAD set is never brighter by this measure than
// the wave it was made from, unless its partials moved up.
double spectralCentroid(const std::vector<float>& x, double rate)
{
    const int n = int(x.size());
    std::vector<double> in(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        in[size_t(i)] = x[size_t(i)] * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / n));
    std::vector<std::complex<double>> out(size_t(n / 2 + 1));
    const fftw_plan plan =
        fftw_plan_dft_r2c_1d(n, in.data(), reinterpret_cast<fftw_complex*>(out.data()), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    double weighted = 0.0, total = 0.0;
    for (int i = int(40.0 * n / rate); i < int(12000.0 * n / rate); ++i)
    {
        weighted += i * rate / n * std::norm(out[size_t(i)]);
        total += std::norm(out[size_t(i)]);
    }
    return total > 0.0 ? weighted / total : 0.0;
}

// The fundamental's band stands well above the neighbouring semitones.
void expectPitch(const std::vector<float>& out, double rate, double hz)
{
    EXPECT_TRUE(allFinite(out));
    EXPECT_GT(rms(out), 0.01);
    const double centre = magnitudeAt(out, hz, rate);
    EXPECT_GT(centre, 5.0 * magnitudeAt(out, hz * std::pow(2.0, -1.0 / 12.0), rate));
    EXPECT_GT(centre, 5.0 * magnitudeAt(out, hz * std::pow(2.0, 1.0 / 12.0), rate));
}
} // namespace

TEST(PadLayer, StarterPadProgramRendersOncePerModeAndPlaysAtPitch)
{
    ScopedTestHome home;
    CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
    ASSERT_EQ(juce::String(processor.getBank().programs[kPadOrganProgram].name), "PAD Organ");
    const int before = padGenerationCount();
    processor.setCurrentProgram(kPadOrganProgram);
    processor.waitForWaveLoads();
    const auto* set = processor.getWaveLoader(0).getWaveSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->waves.size(), 1u);  // eco mode is the default
    EXPECT_EQ(set->waves[0]->numFrames, 524288u);
    EXPECT_TRUE(padCacheRoot(home.dataFolder(), true).getChildFile("Halvexa Waves/Organ/ps.sfz").existsAsFile());
    EXPECT_EQ(padGenerationCount(), before + 1);

    RenderRequest request;
    request.seconds = 1.5;
    addNote(request.midi, 69, 100, 0.0, 2.0);
    const auto result = renderOffline(processor, request);
    ASSERT_TRUE(result.error.isEmpty()) << result.error;
    const auto* left = result.audio.getReadPointer(0);
    expectPitch({ left + 22050, left + result.audio.getNumSamples() }, 44100.0, 440.0);

    // Loading again reads the cache; the other mode renders its own.
    processor.loadProgramWaves();
    EXPECT_EQ(padGenerationCount(), before + 1);
    engineData().settings.padEcoMode = 0;
    processor.loadProgramWaves();
    processor.waitForWaveLoads();  // the program load does not wait for a render
    ASSERT_NE(processor.getWaveLoader(0).getWaveSet(), nullptr);
    EXPECT_EQ(processor.getWaveLoader(0).getWaveSet()->waves.size(), 22u);
    EXPECT_EQ(padGenerationCount(), before + 2);
    EXPECT_TRUE(padCacheRoot(home.dataFolder(), false).getChildFile("Halvexa Waves/Organ/ps.sfz").existsAsFile());
}

TEST(PadLayer, RenderToolWaitsForTheSetAndPlaysIt)
{
    ScopedTestHome home;
    { CHalvexa first; }  // lays out the data folder with the starter bank and the wave bank
    const auto bank = home.dataFolder().getChildFile("Banks").getChildFile(kStarterBankFileName);
    ASSERT_TRUE(bank.existsAsFile());
    const auto wav = home.home().getChildFile("pad.wav");

    const auto rendered = runRenderTool({ "--bank", bank.getFullPathName(), "--program-index",
                                          juce::String(kPadOrganProgram), "--note", "57", "--length", "2", "--seconds",
                                          "2" },
                                        wav);
    ASSERT_TRUE(rendered.ok) << rendered.error;
    const float* left = rendered.audio.getReadPointer(0);
    expectPitch({ left + int(rendered.sampleRate * 0.5), left + rendered.audio.getNumSamples() }, rendered.sampleRate,
                220.0);
}

TEST(PadLayer, PadSetsPlayAtThePitchOfTheSourcesRootKey)
{
    ScopedTestHome home;
    { CHalvexa first; }  // lays out the data folder with the starter bank and the wave bank
    // A folder bank: a looped second of a 261.63 Hz tone at root key 60, and a single cycle of 600
    // frames (73.5 Hz, its root key found from its length).
    const auto bank = home.dataFolder().getChildFile("Waves").getChildFile("Test.hwb");
    std::vector<int16_t> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * 261.6256 * double(i) / 44100.0)));
    wavebank::write(bank.getChildFile("Tone.wav"), riff::wav16(tone, 1, 44100, riff::smpl(60, 0, { { 0, 44099 } })));
    wavebank::write(bank.getChildFile("Cycle.wav"), riff::wav16(padkit::sawCycle(600), 1, 44100, riff::smpl(60, 0, {})));

    const struct { const char* bank; const char* wave; bool eco; } rows[] = {
        { "Halvexa Waves", "Choir Loop", true },
        { "Halvexa Waves", "Glass Loop", true },
        { "Test", "Tone", true },
        { "Test", "Tone", false },
        { "Test", "Cycle", true },
        { "Test", "Cycle", false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(juce::String(row.wave) + (row.eco ? " eco" : " normal"));
        CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
        engineData().settings.padEcoMode = row.eco ? 1 : 0;
        processor.rescanBanks();  // lists the bank written after the first start
        processor.setCurrentProgram(kWaveChoirProgram);
        processor.waitForWaveLoads();
        auto& layer = processor.getCurrentProgramRecord().layers[0];
        writeFixedName(layer.wave_bank_name, row.bank);
        writeFixedName(layer.wave_name, row.wave);
        // The same wave played as it is, then as a PAD set: both at note 69.
        std::vector<float> plainAndPad[2];
        for (int pad = 0; pad < 2; ++pad)
        {
            layer.padmode = uint8_t(pad);
            processor.loadProgramWaves();
            processor.waitForWaveLoads();  // a PAD set comes in once its render is done
            const auto* set = processor.getWaveLoader(0).getWaveSet();
            ASSERT_NE(set, nullptr) << processor.getWaveLoader(0).describeLoadFailure();
            ASSERT_EQ(set->waves.size(), pad == 0 || row.eco ? 1u : 22u);

            RenderRequest request;
            request.seconds = 2.5;
            addNote(request.midi, 69, 100, 0.0, 3.0);
            const auto result = renderOffline(processor, request);
            ASSERT_TRUE(result.error.isEmpty()) << result.error;
            const auto* left = result.audio.getReadPointer(0);
            plainAndPad[pad].assign(left + 44100, left + result.audio.getNumSamples());
            EXPECT_GT(rms(plainAndPad[pad]), 0.01);
        }
        // The fundamental of note 69 is the PAD set's lowest partial, and the partials above it
        // stay where the plain wave has them.
        const auto& out = plainAndPad[1];
        EXPECT_NEAR(lowestStrongPartial(out, 44100.0), 440.0, 440.0 * 0.015);
        EXPECT_LT(spectralCentroid(out, 44100.0), 1.25 * spectralCentroid(plainAndPad[0], 44100.0));
    }
}

TEST(PadLayer, AShortSourceWithoutSmplIsOnePeriodAndPlaysAtPitch)
{
    // A 600-frame saw cycle, with and without a "smpl" chunk: in PAD mode note 69 sounds at 440 Hz
    // either way (not a twelfth or a sixth below, as when its default root key cut it into periods).
    ScopedTestHome home;
    { CHalvexa first; }
    const auto bank = home.dataFolder().getChildFile("Waves").getChildFile("Test.hwb");
    wavebank::write(bank.getChildFile("Bare.wav"), riff::wav16(padkit::sawCycle(600), 1, 44100));
    wavebank::write(bank.getChildFile("Cycle.wav"), riff::wav16(padkit::sawCycle(600), 1, 44100, riff::smpl(60, 0, {})));
    const struct { const char* wave; bool eco; } rows[] = {
        { "Bare", true }, { "Bare", false }, { "Cycle", true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(juce::String(row.wave) + (row.eco ? " eco" : " normal"));
        CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
        engineData().settings.padEcoMode = row.eco ? 1 : 0;
        processor.rescanBanks();
        processor.setCurrentProgram(kWaveChoirProgram);
        processor.waitForWaveLoads();
        auto& layer = processor.getCurrentProgramRecord().layers[0];
        writeFixedName(layer.wave_bank_name, "Test");
        writeFixedName(layer.wave_name, row.wave);
        layer.padmode = 1;
        processor.loadProgramWaves();
        processor.waitForWaveLoads();
        const auto* set = processor.getWaveLoader(0).getWaveSet();
        ASSERT_NE(set, nullptr) << processor.getWaveLoader(0).describeLoadFailure();
        ASSERT_EQ(set->waves.size(), row.eco ? 1u : 22u);

        RenderRequest request;
        request.seconds = 2.5;
        addNote(request.midi, 69, 100, 0.0, 3.0);
        const auto result = renderOffline(processor, request);
        ASSERT_TRUE(result.error.isEmpty()) << result.error;
        const auto* left = result.audio.getReadPointer(0);
        const std::vector<float> out(left + 44100, left + result.audio.getNumSamples());
        EXPECT_GT(rms(out), 0.01);
        EXPECT_NEAR(lowestStrongPartial(out, 44100.0), 440.0, 440.0 * 0.015);
    }
}
