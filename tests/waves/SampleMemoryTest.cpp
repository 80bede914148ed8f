// What the layers' waves may hold together and each on its own: loads that would pass a cap are
// refused before their data is read, with the reason, and data longer than a wave may hold is
// refused, never cut.
#include "WaveBankFiles.h"
#include "support/TestHome.h"
#include "waves/CInputStream.h"
#include "waves/CWaveLoader.h"
#include "waves/SampleMemory.h"
#include "waves/SoundFont.h"
#include "waves/WaveBankList.h"

#include <gtest/gtest.h>

using namespace wavebank;

namespace
{
constexpr int kToneFrames = 100000;  // 400,032 bytes once upsampled
constexpr uint64_t kToneBytes = countedWaveBytes(kToneFrames);

riff::Bytes tone()
{
    std::vector<int16_t> frames(kToneFrames);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = int16_t(std::lround(8000.0 * std::sin(2.0 * M_PI * double(i) / 100.0)));
    return riff::wav16(frames);
}

// An 8-bit mono WAV of frames silent frames (one byte each).
riff::Bytes silent8(uint32_t frames)
{
    riff::Bytes chunks = riff::fmt(1, 44100, 8);
    riff::append(chunks, riff::chunk("data", riff::Bytes(frames, 128)));
    return riff::file("WAVE", chunks);
}

struct SampleMemoryLoads : ::testing::Test
{
    ScopedTestHome home;
    juce::File data = home.dataFolder();
    juce::File waves = data.getChildFile("Waves");
    juce::CriticalSection renderLock;

    void SetUp() override
    {
        const auto bank = waves.getChildFile("Long.hwb");
        write(bank.getChildFile("tone.wav"), tone());
        // A short map that names the tone ten times; its samples lie in "Long".
        std::string map = "// quorpad\r\n";
        for (int i = 0; i < 10; ++i)
            map += "<region> sample=tone.wav pitch_keycenter=60 lokey=0 hikey=127\r\n";
        write(bank.getChildFile("many.sfz"), riff::Bytes(map.begin(), map.end()));
        write(waves.getChildFile("Long").getChildFile("tone.wav"), tone());
        writeZip(waves.getChildFile("Zip.hwb"), { { "tone.wav", tone() }, { "Font.sf2", sineSoundFont({ "One" }) } });
        write(waves.getChildFile("Fonts.sf2"), sineSoundFont({ "One" }));
        CWaveLoader first;
        first.setDataFolder(data);
        scanWaveBanks();
    }

    std::unique_ptr<CWaveLoader> loaderSharing(const std::shared_ptr<SampleMemoryBudget>& budget)
    {
        auto loader = std::make_unique<CWaveLoader>();
        loader->setDataFolder(data);
        loader->shareSampleMemory(budget);
        return loader;
    }
};
} // namespace

TEST(SampleMemory, TheBudgetCountsTheOtherLayersAndFramesFitTheirBytes)
{
    SampleMemoryBudget budget(1000);
    EXPECT_EQ(budget.available(0), 1000u);
    budget.replace(0, 300);  // one layer holds 300
    budget.replace(0, 500);  // another 500
    EXPECT_EQ(budget.available(300), 500u);
    EXPECT_EQ(budget.available(500), 700u);
    EXPECT_EQ(budget.available(0), 200u);
    budget.replace(500, 900);  // over the cap: nothing is left for a third
    EXPECT_EQ(budget.available(0), 0u);
    EXPECT_EQ(budget.available(900), 700u);

    // One layer never gets more than a layer may hold, however much the others leave.
    EXPECT_EQ(SampleMemoryBudget().available(0), kMaxLayerSampleBytes);

    EXPECT_EQ(framesWithin(0), 0u);
    EXPECT_EQ(framesWithin(countedWaveBytes(0) - 1), 0u);
    EXPECT_EQ(framesWithin(countedWaveBytes(1000)), 1000u);
    EXPECT_EQ(framesWithin(countedWaveBytes(1000) - 1), 999u);
    EXPECT_EQ(framesWithin(UINT64_MAX), wavelayout::kMaxFrames);
    EXPECT_EQ(upsampledWaveBytes(wavelayout::kMaxFrames), (uint64_t(1) << 27) + 32);
    // The longest wave fits a layer, and two of them or two of the largest instruments the layers.
    static_assert(countedWaveBytes(wavelayout::kMaxFrames) <= kMaxLayerSampleBytes);
    static_assert(2 * countedWaveBytes(wavelayout::kMaxFrames) <= kMaxLayersSampleBytes);
    static_assert(2 * kMaxSoundFontInstrumentBytes <= kMaxLayersSampleBytes);
}

TEST_F(SampleMemoryLoads, ALoadThatWouldPassWhatTheLayersHoldIsRefusedUntilOneLetsGo)
{
    // Room for two tones, not three.
    const auto budget = std::make_shared<SampleMemoryBudget>(2 * kToneBytes + kToneBytes / 2);
    auto a = loaderSharing(budget), b = loaderSharing(budget), c = loaderSharing(budget);
    const struct { CWaveLoader* loader; const char* bank; const char* wave; WaveLoadError why; } steps[] = {
        { a.get(), "Long", "tone", WaveLoadError::none },
        { b.get(), "Zip", "tone", WaveLoadError::none },
        { c.get(), "Long", "tone", WaveLoadError::overMemoryLimit },
        { c.get(), "Zip", "tone", WaveLoadError::overMemoryLimit },
        { a.get(), "Long", "tone", WaveLoadError::none },  // a layer may reload what it holds
        { a.get(), "Long", "---", WaveLoadError::none },   // lets go
        { c.get(), "Zip", "tone", WaveLoadError::none },
        { a.get(), "Fonts", "One", WaveLoadError::none },  // a small instrument still fits
    };
    int i = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(i++);
        step.loader->loadWave(step.bank, step.wave, 44100, renderLock, false);
        EXPECT_EQ(step.loader->getLoadError(), step.why) << step.loader->describeLoadFailure();
        if (step.why == WaveLoadError::overMemoryLimit)
        {
            EXPECT_EQ(step.loader->getWaveSet(), nullptr);
            EXPECT_TRUE(step.loader->describeLoadFailure().endsWith(describeWaveLoadError(step.why)));
        }
    }
}

TEST_F(SampleMemoryLoads, EachKindOfLoadIsRefusedBeforeItPassesTheCap)
{
    using E = WaveLoadError;
    const struct { const char* bank; const char* wave; uint64_t cap; E why; } rows[] = {
        { "Long", "tone", kToneBytes, E::none },
        { "Long", "tone", kToneBytes - 1, E::overMemoryLimit },
        // Ten tones from a map of a few hundred bytes: refused at the line that would pass.
        { "Long", "many", 10 * kToneBytes, E::none },
        { "Long", "many", 10 * kToneBytes - 1, E::overMemoryLimit },
        // The archive entry is held whole while it is read: declaring more than is left refuses it
        // before it is inflated.
        { "Zip", "tone", 2 * kToneFrames, E::overMemoryLimit },
        { "Zip", "Font", 200, E::overMemoryLimit },
        { "Zip", "Font", 64 * 1024, E::none },
        { "Fonts", "One", 200, E::overMemoryLimit },
        { "Fonts", "One", 4096, E::none },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(juce::String(row.bank) + "/" + row.wave + " in " + juce::String(int64_t(row.cap)));
        auto loader = loaderSharing(std::make_shared<SampleMemoryBudget>(row.cap));
        loader->loadWave(row.bank, row.wave, 44100, renderLock, false);
        EXPECT_EQ(int(loader->getLoadError()), int(row.why)) << loader->describeLoadFailure();
        EXPECT_EQ(loader->getWaveSet() != nullptr && !loader->getWaveSet()->waves.empty(), row.why == E::none);
    }
}

TEST_F(SampleMemoryLoads, AnArchivedWavLongerThanAWaveMayBeIsRefusedWithItsReasonNotCut)
{
    // A few hundred kilobytes of archive declaring 2^25 + 1 frames of 8-bit data.
    writeZip(waves.getChildFile("Bomb.hwb"), { { "bomb.wav", silent8(wavelayout::kMaxFrames + 1) },
                                               { "edge.wav", silent8(wavelayout::kMaxFrames / 64) } });
    EXPECT_LT(waves.getChildFile("Bomb.hwb").getSize(), 1 << 20);
    scanWaveBanks();
    CWaveLoader loader;
    loader.setDataFolder(data);
    loader.loadWave("Bomb", "bomb", 44100, renderLock, false);
    EXPECT_EQ(loader.getLoadError(), WaveLoadError::tooLarge);
    EXPECT_EQ(loader.getWaveSet(), nullptr);
    EXPECT_TRUE(loader.describeLoadFailure().contains("Bomb.hwb/bomb.wav"));
    EXPECT_TRUE(loader.describeLoadFailure().endsWith("the sample is too long to load"));
    loader.loadWave("Bomb", "edge", 44100, renderLock, false);
    EXPECT_EQ(loader.getLoadError(), WaveLoadError::none);
    ASSERT_NE(loader.getWaveSet(), nullptr);
    EXPECT_EQ(loader.getWaveSet()->waves[0]->numFrames, 2 * (wavelayout::kMaxFrames / 64));
}

TEST(SampleMemory, ReadersRefuseWhatPassesTheSetsLimitBeforeReadingIt)
{
    // A WAV whose data passes the wave's frame limit.
    const auto bytes = tone();
    for (const uint32_t limit : { uint32_t(kToneFrames), uint32_t(kToneFrames - 1) })
    {
        CMemoryInputStream stream(bytes.data(), bytes.size());
        Wave wave;
        wave.frameLimit = limit;
        WaveLoadError why = WaveLoadError::none;
        EXPECT_EQ(wave.loadWav(stream, why), limit == kToneFrames) << limit;
        EXPECT_EQ(why, limit == kToneFrames ? WaveLoadError::none : WaveLoadError::overMemoryLimit);
    }
    // A SoundFont instrument whose data passes the set's limit: refused whole, saying how much.
    const auto font = sineSoundFont({ "One" });
    const uint64_t needs = countedWaveBytes(100);
    for (const uint64_t limit : { needs, needs - 1 })
    {
        CMemoryInputStream stream(font.data(), font.size());
        CWaveSet set;
        set.sampleByteLimit = limit;
        EXPECT_EQ(set.loadSoundFont(stream, 0), limit == needs);
        EXPECT_EQ(set.overSampleLimit, limit != needs);
        EXPECT_EQ(set.waves.empty(), limit != needs);
        EXPECT_EQ(set.loadError.isEmpty(), limit == needs) << set.loadError;
    }
}

TEST_F(SampleMemoryLoads, ASmallArchiveOfTensOfThousandsOfDifferentZonesIsRefusedBeforeItIsRead)
{
    // Under a megabyte of archive: 65,534 zones, each naming a sample header of its own 900 frames
    // long over one short stretch of data. Its samples alone are within an instrument's cap, but
    // with what each zone costs beyond them it would take a layer past what it may hold.
    constexpr int kZones = 65534;
    constexpr uint32_t kFrames = 900;
    const auto sf = riff::manyDistinctZonesFont(kZones, kFrames);
    writeZip(waves.getChildFile("Many.hwb"), { { "Many.sf2", sf.build() } });
    EXPECT_LT(waves.getChildFile("Many.hwb").getSize(), 1 << 20);
    ASSERT_LT(uint64_t(kZones) * upsampledWaveBytes(kFrames), kMaxSoundFontInstrumentBytes);
    scanWaveBanks();
    CWaveLoader loader;
    loader.setDataFolder(data);
    loader.loadWave("Many", "Many", 44100, renderLock, false);
    EXPECT_EQ(loader.getLoadError(), WaveLoadError::overMemoryLimit) << loader.describeLoadFailure();
    EXPECT_EQ(loader.getWaveSet(), nullptr);
}
