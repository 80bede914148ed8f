// What the layers' waves may hold together and each on its own: loads that would pass a cap are
// refused before their data is read, with the reason, also when other layers' loads are running at
// the same time, and data longer than a wave may hold is refused, never cut.
#include "WaveBankFiles.h"
#include "support/TestHome.h"
#include "waves/CInputStream.h"
#include "waves/CWaveLoader.h"
#include "waves/PadWaveProvider.h"
#include "waves/SampleMemory.h"
#include "waves/SoundFont.h"
#include "waves/WaveBankList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace wavebank;

namespace
{
constexpr int kToneFrames = 100000;  // 400,032 bytes once upsampled
constexpr uint64_t kToneBytes = countedWaveBytes(kToneFrames);
// sineSoundFont's instrument: one sample of 100 frames.
constexpr uint64_t kInstrumentBytes = countedWaveBytes(100);
const uint64_t kFontBytes = sineSoundFont({ "One" }).size();
// What each load takes at its peak: its set, and the file-rate copy of the wave it reads (and an
// archived SoundFont, inflated whole).
constexpr uint64_t kToneLoad = kToneBytes + fileRateWaveBytes(kToneFrames);
constexpr uint64_t kManyLoad = 10 * kToneBytes + fileRateWaveBytes(kToneFrames);
constexpr uint64_t kInstrumentLoad = kInstrumentBytes + fileRateWaveBytes(100);
const uint64_t kArchivedFontLoad = kFontBytes + kInstrumentLoad;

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
    // A third longest wave still loads beside two, with its file-rate copy while it is read.
    static_assert(countedWaveBytes(wavelayout::kMaxFrames) <= kMaxLayerSampleBytes);
    static_assert(2 * countedWaveBytes(wavelayout::kMaxFrames) <= kMaxLayersSampleBytes);
    static_assert(2 * kMaxSoundFontInstrumentBytes <= kMaxLayersSampleBytes);
    static_assert(3 * countedWaveBytes(wavelayout::kMaxFrames) + fileRateWaveBytes(wavelayout::kMaxFrames)
                  <= kMaxLayersSampleBytes);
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
        { "Long", "tone", kToneLoad, E::none },
        { "Long", "tone", kToneLoad - 1, E::overMemoryLimit },
        // Ten tones from a map of a few hundred bytes: refused before any of them is read.
        { "Long", "many", kManyLoad, E::none },
        { "Long", "many", kManyLoad - 1, E::overMemoryLimit },
        // An archived WAV is read as it is inflated: only its wave counts. An archived SoundFont is
        // held whole while it is read, and counts too.
        { "Zip", "tone", kToneLoad, E::none },
        { "Zip", "tone", kToneLoad - 1, E::overMemoryLimit },
        { "Zip", "Font", kArchivedFontLoad, E::none },
        { "Zip", "Font", kArchivedFontLoad - 1, E::overMemoryLimit },
        { "Zip", "Font", 200, E::overMemoryLimit },
        { "Fonts", "One", kInstrumentLoad - 1, E::overMemoryLimit },
        { "Fonts", "One", kInstrumentLoad, E::none },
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

TEST(SampleMemory, ReservationsCountUntilTheirSetIsInOrTheyAreGivenBack)
{
    const auto budget = std::make_shared<SampleMemoryBudget>(1000);
    budget->replace(0, 300);  // one layer holds 300
    {
        SampleMemoryReservation a(budget, 0);  // a load on a layer that holds nothing
        EXPECT_TRUE(a.reserve({ 300, 100 }));
        EXPECT_EQ(budget->available(0), 300u);
        // The layer that holds 300 loads anew: its own set is left out, as the new one replaces it.
        SampleMemoryReservation b(budget, 300);
        EXPECT_FALSE(b.reserve({ 600, 1 }));
        EXPECT_TRUE(b.reserve({ 550, 50 }));
        EXPECT_EQ(budget->inUse(), 1300u);
        EXPECT_FALSE(b.reserve({ 0, 1 }));
        b.releaseWhileReading(50);
        b.settle(300, 550);  // its set is in: 550 held, its old set and its reservation gone
        EXPECT_EQ(budget->inUse(), 950u);
        a.releaseWhileReading(100);
        EXPECT_EQ(budget->available(0), 150u);
        // a's set came out larger than its headers said: it may grow into what is left, no further.
        EXPECT_TRUE(a.coverSet(300));
        EXPECT_FALSE(a.coverSet(451));
        EXPECT_TRUE(a.coverSet(450));
        EXPECT_EQ(a.forSet(), 450u);
    }  // a failed: its share goes back
    EXPECT_EQ(budget->inUse(), 550u);

    // What a load holds while it reads counts against the cap until it is given back.
    SampleMemoryReservation c(budget, 0);
    EXPECT_TRUE(c.reserve({ 0, 400 }));
    EXPECT_FALSE(c.reserve({ 51, 0 }));
    c.releaseWhileReading(400);
    EXPECT_TRUE(c.reserve({ 450, 0 }));
    EXPECT_EQ(budget->available(0), 0u);

    // A layer's set never takes more than a layer may hold, whatever the cap leaves; what a load
    // holds while it reads is not part of its set.
    const auto roomy = std::make_shared<SampleMemoryBudget>(4 * kMaxLayerSampleBytes);
    SampleMemoryReservation d(roomy, 0);
    EXPECT_TRUE(d.reserve({ kMaxLayerSampleBytes - 1, 0 }));
    EXPECT_FALSE(d.reserve({ 2, 0 }));
    EXPECT_TRUE(d.reserve({ 1, kMaxLayerSampleBytes }));
    EXPECT_EQ(roomy->inUse(), 2 * kMaxLayerSampleBytes);
}

TEST_F(SampleMemoryLoads, EachKindOfLoadCountsTheLoadsRunningOnOtherLayers)
{
    // Another layer's load, still running, has reserved all but room of the cap.
    constexpr uint64_t kCap = 16u << 20;
    const struct { const char* bank; const char* wave; uint64_t needs; } rows[] = {
        { "Long", "tone", kToneLoad },
        { "Long", "many", kManyLoad },
        { "Zip", "tone", kToneLoad },
        { "Zip", "Font", kArchivedFontLoad },
        { "Fonts", "One", kInstrumentLoad },
    };
    for (const auto& row : rows)
        for (const uint64_t room : { row.needs - 1, row.needs })
        {
            SCOPED_TRACE(juce::String(row.bank) + "/" + row.wave + " with room for " + juce::String(int64_t(room)));
            const auto budget = std::make_shared<SampleMemoryBudget>(kCap);
            SampleMemoryReservation running(budget, 0);
            ASSERT_TRUE(running.reserve({ kCap - room, 0 }));
            auto loader = loaderSharing(budget);
            loader->loadWave(row.bank, row.wave, 44100, renderLock, false);
            const bool fits = room == row.needs;
            EXPECT_EQ(int(loader->getLoadError()), int(fits ? WaveLoadError::none : WaveLoadError::overMemoryLimit))
                << loader->describeLoadFailure();
            const auto* set = loader->getWaveSet();
            const uint64_t held = set != nullptr ? setSampleBytes(*set) : 0;
            EXPECT_EQ(held != 0, fits);
            // A refused load gives its share back; one that is in holds what its set holds.
            EXPECT_EQ(budget->inUse(), kCap - room + held);
        }
}

namespace
{
// A PAD stage that holds every load reaching it until the test lets them go: the loads it holds have
// read their waves and not yet swapped them in.
struct HoldingProvider : PadWaveProvider
{
    std::mutex mutex;
    std::condition_variable changed;
    int held = 0;
    int returned = 0;  // loads that ended without reaching the stage
    bool open = false;

    std::unique_ptr<CWaveSet> loadPadWaves(std::unique_ptr<Wave> source, const juce::File&, const juce::String&,
                                           bool) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        ++held;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
        return plainWaveSet(std::move(source));
    }
    void loadReturned(bool reachedTheStage)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        returned += reachedTheStage ? 0 : 1;
        changed.notify_all();
    }
    // Waits until every one of loads is held or has ended; false only against a hang.
    bool waitForAll(int loads)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [&] { return held + returned == loads; });
    }
    void letGo()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
};
} // namespace

TEST_F(SampleMemoryLoads, FourLayersLoadingTogetherStayWithinTheCap)
{
    // Room for two loads reading at once, not for a third beside two sets: two of four loads
    // running at once get in, whichever they are.
    const struct { const char* bank; const char* wave; uint64_t set; uint64_t load; bool reachesPadStage; } rows[] = {
        { "Long", "tone", kToneBytes, kToneLoad, true },
        { "Zip", "tone", kToneBytes, kToneLoad, true },
        { "Long", "many", 10 * kToneBytes, kManyLoad, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(juce::String(row.bank) + "/" + row.wave);
        HoldingProvider stage;
        setPadWaveProvider(&stage);
        const uint64_t cap = 2 * row.load + row.set / 4;
        ASSERT_LT(cap, 2 * row.set + row.load);
        const auto budget = std::make_shared<SampleMemoryBudget>(cap);
        std::vector<std::unique_ptr<CWaveLoader>> loaders;
        for (int i = 0; i < 4; ++i)
            loaders.push_back(loaderSharing(budget));
        std::vector<std::thread> threads;
        for (auto& loader : loaders)
            threads.emplace_back([&, l = loader.get()] {
                l->loadWave(row.bank, row.wave, 44100, renderLock, false);
                stage.loadReturned(row.reachesPadStage && l->getWaveSet() != nullptr);
            });
        if (row.reachesPadStage)
        {
            // Two loads have read their waves and wait to be swapped in; the other two were refused
            // meanwhile, counting the two in flight.
            EXPECT_TRUE(stage.waitForAll(4));
            const std::lock_guard<std::mutex> lock(stage.mutex);
            EXPECT_EQ(stage.held, 2);
        }
        stage.letGo();
        for (auto& t : threads)
            t.join();
        setPadWaveProvider(nullptr);

        int loaded = 0;
        uint64_t held = 0;
        for (const auto& loader : loaders)
        {
            const auto* set = loader->getWaveSet();
            loaded += set != nullptr ? 1 : 0;
            held += set != nullptr ? setSampleBytes(*set) : 0;
            EXPECT_TRUE(set != nullptr || loader->getLoadError() == WaveLoadError::overMemoryLimit)
                << loader->describeLoadFailure();
        }
        EXPECT_EQ(loaded, 2);
        EXPECT_LE(held, budget->cap());
        EXPECT_EQ(budget->inUse(), held);
    }
}

TEST_F(SampleMemoryLoads, AnArchivedWavIsJudgedByItsHeadersBeforeItIsInflated)
{
    // Entries of a WAV header and a thousand bytes of data whose archive declares the whole data
    // chunk: what the header asks for is refused before any of the data is inflated; what fits is
    // read, and found to be short of what the archive declares.
    constexpr uint32_t kTooLong = wavelayout::kMaxFrames + 1;
    constexpr uint32_t kLong = 1u << 21;
    const struct { const char* name; uint16_t bits; uint32_t dataBytes; uint64_t cap; WaveLoadError why; } rows[] = {
        { "tooLong", 8, kTooLong, kMaxLayersSampleBytes, WaveLoadError::tooLarge },
        { "long", 16, kLong, 3u << 20, WaveLoadError::overMemoryLimit },
        { "short", 16, kLong, 8u << 20, WaveLoadError::damaged },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        riff::Bytes chunks = riff::fmt(1, 44100, row.bits);
        riff::append(chunks, riff::chunk("data", riff::Bytes(1000, 0), row.dataBytes));
        const auto wav = riff::file("WAVE", chunks, int64_t(row.dataBytes) + 36);
        const auto zip = archiveDeclaring(juce::String(row.name) + ".wav", wav, 6, row.dataBytes + 44);
        ASSERT_TRUE(waves.getChildFile("Lies.hwb").replaceWithData(zip.getData(), zip.getSize()));
        scanWaveBanks();
        auto loader = loaderSharing(std::make_shared<SampleMemoryBudget>(row.cap));
        loader->loadWave("Lies", row.name, 44100, renderLock, false);
        EXPECT_EQ(int(loader->getLoadError()), int(row.why)) << loader->describeLoadFailure();
        EXPECT_EQ(loader->getWaveSet(), nullptr);
    }
}
