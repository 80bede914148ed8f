// A layer in PAD mode, heard from outside: the starter "PAD Organ" renders its set into the cache
// on first use, plays at the key's pitch through the processor and through the render tool, and
// switching eco mode loads the other cache.
#include "PadTestKit.h"
#include "core/engine/EngineData.h"
#include "core/processor/CHalvexa.h"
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
