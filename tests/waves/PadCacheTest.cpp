// Loading PAD sets through the cache: what renders, what is read back, and bad names and files.
#include "PadTestKit.h"
#include "support/TestHome.h"
#include "waves/pad/PadCache.h"
#include "waves/pad/PadGenerator.h"
#include "waves/pad/PadRenderer.h"

#include <gtest/gtest.h>

#include <thread>

using namespace padkit;

namespace
{
// A data folder and a generator that renders with the pure renderer and counts its calls.
struct PadCache
{
    ScopedTestHome home;
    int renders = 0;
    bool failRenders = false;

    PadGenerateFn generator()
    {
        return [this](const juce::File& folder, const Wave& source, bool eco) {
            ++renders;
            return !failRenders && renderPadSet(folder, source, eco, uint32_t(renders));
        };
    }
    juce::File bankFolder(bool eco) const { return padCacheRoot(home.dataFolder(), eco).getChildFile("Bank"); }
    juce::File waveFolder(bool eco) const { return bankFolder(eco).getChildFile("Pad"); }

    std::unique_ptr<CWaveSet> load(bool eco, const std::vector<int16_t>& frames = sineCycle(),
                                   const juce::String& wave = "Pad")
    {
        return loadPadWaves(sourceFrom(frames), bankFolder(eco), wave, true, generator());
    }
};

void expectPadWaves(const CWaveSet& set, size_t count)
{
    ASSERT_EQ(set.waves.size(), count);
    for (const auto& wave : set.waves)
    {
        EXPECT_TRUE(wave->loopWhole);
        EXPECT_EQ(wave->numFrames, 524288u);
        EXPECT_TRUE(wave->hasLoop());
    }
}
} // namespace

TEST(PadCache, WithoutPadModeTheSetIsTheSource)
{
    PadCache cache;
    auto source = sourceFrom(sineCycle());
    const Wave* raw = source.get();
    const auto set = loadPadWaves(std::move(source), cache.bankFolder(true), "Pad", false, cache.generator());
    ASSERT_EQ(set->waves.size(), 1u);
    EXPECT_EQ(set->waves[0].get(), raw);
    EXPECT_EQ(cache.renders, 0);
    EXPECT_FALSE(cache.bankFolder(true).exists());
}

TEST(PadCache, RendersOncePerModeThenReadsTheCache)
{
    PadCache cache;
    expectPadWaves(*cache.load(true), 1);
    EXPECT_EQ(cache.renders, 1);
    EXPECT_EQ(cache.load(true)->waves.size(), 1u);
    EXPECT_EQ(cache.renders, 1);

    // The other mode has a cache of its own.
    const auto normal = cache.load(false);
    expectPadWaves(*normal, 22);
    EXPECT_EQ(cache.renders, 2);
    for (size_t z = 0; z < normal->waves.size(); ++z)
    {
        EXPECT_EQ(normal->waves[z]->smplHeader.rootKey, 21 + 4 * int(z));
        EXPECT_EQ(normal->waves[z]->lowestKey(), z == 0 ? 0 : 20 + 4 * int(z));
    }
    cache.load(false);
    cache.load(true);
    EXPECT_EQ(cache.renders, 2);
}

TEST(PadCache, StaleZoneFileWithoutAMapIsReplaced)
{
    PadCache cache;
    cache.waveFolder(true).createDirectory();
    cache.waveFolder(true).getChildFile("60.wav").replaceWithText("left from a render that stopped");
    expectPadWaves(*cache.load(true), 1);
    EXPECT_EQ(cache.renders, 1);
    EXPECT_TRUE(readWav(cache.waveFolder(true).getChildFile("60.wav")).ok);
}

TEST(PadCache, SilentAndEmptySourcesGiveSilentWavesThatLoad)
{
    PadCache cache;
    const auto set = cache.load(true, std::vector<int16_t>(1024, 0));
    expectPadWaves(*set, 1);
    const auto& wave = *set->waves[0];
    EXPECT_TRUE(std::all_of(wave.samples.get(), wave.samples.get() + wave.numFrames, [](int16_t s) { return s == 0; }));

    // A wave without samples.
    const auto empty = loadPadWaves(std::make_unique<Wave>(), cache.bankFolder(true), "Empty", true, cache.generator());
    expectPadWaves(*empty, 1);
}

TEST(PadCache, BrokenMapIsRenderedAgainOnce)
{
    PadCache cache;
    cache.waveFolder(true).createDirectory();
    cache.waveFolder(true).getChildFile("ps.sfz").replaceWithText(
        "// quorpad\r\n<region> sample=missing.wav pitch_keycenter=60 lokey=0 hikey=127\r\n");
    expectPadWaves(*cache.load(true), 1);
    EXPECT_EQ(cache.renders, 1);

    // When rendering fails, nothing is marked cached and the set is empty.
    PadCache failing;
    failing.failRenders = true;
    EXPECT_TRUE(failing.load(true)->waves.empty());
    EXPECT_EQ(failing.renders, 1);
    EXPECT_FALSE(failing.waveFolder(true).getChildFile("ps.sfz").exists());
}

TEST(PadCache, SetsCachedBeforeTheAnalysisFollowedTheRootKeyAreKeptOnlyForWholeCycles)
{
    // A second of middle C: its set was once analysed as if its first 2,048 samples were one
    // period, six times too high; a single cycle's set is what it was.
    std::vector<int16_t> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * 261.6256 * double(i) / 44100.0)));
    const struct { const char* what; std::vector<int16_t> frames; int renders; } rows[] = {
        { "single cycle", sawCycle(), 0 },
        { "a second of a tone", tone, 1 },
    };
    for (const auto& row : rows)
    {
        PadCache cache;
        // A set in the cache as an earlier version left it: zone files and map, nothing more.
        const auto folder = cache.waveFolder(true);
        ASSERT_TRUE(folder.createDirectory());
        auto source = sourceFrom(row.frames);
        ASSERT_TRUE(renderPadSet(folder, *source, true, 7));
        ASSERT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles), 2);
        folder.getChildFile("60.wav").setLastModificationTime(juce::Time(2020, 0, 1, 0, 0));

        expectPadWaves(*cache.load(true, row.frames), 1);
        EXPECT_EQ(cache.renders, row.renders) << row.what;
        EXPECT_EQ(folder.getChildFile("60.wav").getLastModificationTime() != juce::Time(2020, 0, 1, 0, 0),
                  row.renders == 1) << row.what;
        // Once rendered (or kept), later loads read the cache.
        cache.load(true, row.frames);
        EXPECT_EQ(cache.renders, row.renders) << row.what;
    }
}

TEST(PadCache, SetsOfShortSourcesWithoutAPeriodAreRenderedAgainOnlyWhereTheAnalysisChanged)
{
    // A short source with no "smpl" chunk is now one period whole. Its set from the analysis by the
    // default root key (which cut 600 frames into three periods) is rendered again; a set from the
    // first analysis, which took it whole too, is kept, and so are the sets of sources that name
    // their period (a "smpl" chunk, or more than 2,048 frames).
    std::vector<int16_t> long3000 = sawCycle(3000);
    const struct
    {
        const char* what;
        std::vector<int16_t> frames;
        bool bare;
        bool stamped;  // rendered by the root-key analysis, and marked so
        int renders;
    } rows[] = {
        { "600 bare frames cut by the root key", sawCycle(600), true, true, 1 },
        { "600 bare frames from the first analysis", sawCycle(600), true, false, 0 },
        { "600 frames with smpl", sawCycle(600), false, true, 0 },
        { "3,000 bare frames", long3000, true, true, 0 },
    };
    for (const auto& row : rows)
    {
        PadCache cache;
        const auto folder = cache.waveFolder(true);
        ASSERT_TRUE(folder.createDirectory());
        auto source = row.bare ? bareSourceFrom(row.frames) : sourceFrom(row.frames);
        ASSERT_NE(source, nullptr);
        // As the earlier analysis saw it: by the root key when stamped, else whole.
        source->rootKeyFromFile = row.stamped;
        ASSERT_TRUE(renderPadSet(folder, *source, true, 7));
        if (row.stamped)
        {
            ASSERT_TRUE(folder.getChildFile("analysis-2").create());
        }
        folder.getChildFile("60.wav").setLastModificationTime(juce::Time(2020, 0, 1, 0, 0));

        auto again = row.bare ? bareSourceFrom(row.frames) : sourceFrom(row.frames);
        expectPadWaves(*loadPadWaves(std::move(again), cache.bankFolder(true), "Pad", true, cache.generator()), 1);
        EXPECT_EQ(cache.renders, row.renders) << row.what;
        EXPECT_EQ(folder.getChildFile("60.wav").getLastModificationTime() != juce::Time(2020, 0, 1, 0, 0),
                  row.renders == 1) << row.what;
        again = row.bare ? bareSourceFrom(row.frames) : sourceFrom(row.frames);
        loadPadWaves(std::move(again), cache.bankFolder(true), "Pad", true, cache.generator());
        EXPECT_EQ(cache.renders, row.renders) << row.what << ": read from the cache later";
    }
}

TEST(PadCache, CacheFoldersComeOnlyFromPlainNamesInsideTheRoot)
{
    PadCache cache;
    for (const char* name : { "", ".", "..", "../Escape", "a/b", "a\\b", "tab\there" })
    {
        EXPECT_TRUE(cache.load(true, sineCycle(), juce::String::fromUTF8(name))->waves.empty()) << name;
        EXPECT_EQ(padWaveFolder(cache.bankFolder(true), juce::String::fromUTF8(name)), juce::File()) << name;
    }
    EXPECT_EQ(cache.renders, 0);
    const auto root = padCacheRoot(cache.home.dataFolder(), true);
    EXPECT_EQ(padWaveFolder(root.getChildFile(".."), "Pad"), juce::File());
    EXPECT_EQ(padWaveFolder(cache.home.home().getChildFile("Bank"), "Pad"), juce::File());
    EXPECT_EQ(padWaveFolder(cache.bankFolder(true), "Pad"), root.getChildFile("Bank").getChildFile("Pad"));
    EXPECT_TRUE(isEcoPadCache(cache.bankFolder(true)));
    EXPECT_FALSE(isEcoPadCache(cache.bankFolder(false)));
}

TEST(PadGenerator, RendersOnThePoolAndSharesOneGeneration)
{
    ScopedTestHome home;
    const auto source = sourceFrom(sawCycle());
    const auto folder = home.home().getChildFile("pad");
    ASSERT_TRUE(folder.createDirectory());
    const int before = padGenerationCount();

    bool results[2] = {};
    std::thread other([&] { results[1] = generatePadWaves(folder, *source, false); });
    results[0] = generatePadWaves(folder, *source, false);
    other.join();
    EXPECT_TRUE(results[0]);
    EXPECT_TRUE(results[1]);
    EXPECT_EQ(padGenerationCount(), before + 1);

    CWaveSet set;
    auto map = CStdFileInputStream::open(folder.getChildFile("ps.sfz").getFullPathName());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(set.loadSfz(*map, folder.getFullPathName() + juce::File::getSeparatorString()));
    expectPadWaves(set, 22);
}

TEST(PadGenerator, LoadThroughTheRunner)
{
    ScopedTestHome home;
    const auto bank = padCacheRoot(home.dataFolder(), true).getChildFile("Bank");
    const int before = padGenerationCount();
    expectPadWaves(*loadPadWaves(sourceFrom(sineCycle()), bank, "Pad", true), 1);
    expectPadWaves(*loadPadWaves(sourceFrom(sineCycle()), bank, "Pad", true), 1);
    EXPECT_EQ(padGenerationCount(), before + 1);
}
