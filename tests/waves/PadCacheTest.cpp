// Loading PAD sets through the cache: what renders, what is read back, and bad names and files.
#include "PadTestKit.h"
#include "support/TestHome.h"
#include "waves/pad/PadCache.h"
#include "waves/pad/PadGenerator.h"
#include "waves/pad/PadRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

using namespace padkit;

namespace
{
// A data folder and a generator that renders with the pure renderer and counts its calls.
struct PadCache
{
    // Each fixture holds its own ScopedTestHome, and every cache path below is rooted at its
    // dataFolder().
    ScopedTestHome home;
    // Counts every generator call, failing ones included, because the increment comes before
    // failRenders is checked.
    int renders = 0;
    // When set, each generator call still counts but returns false without calling renderPadSet.
    bool failRenders = false;

    PadGenerateFn generator()
    {
        // The lambda captures this, so the fixture must outlive every load that is handed the
        // generator. The running count doubles as the seed, so the first render here uses seed 1
        // and the second uses seed 2.
        return [this](const juce::File& folder, const Wave& source, bool eco) {
            ++renders;
            return !failRenders && renderPadSet(folder, source, eco, uint32_t(renders));
        };
    }
    // The eco flag picks one of two cache roots under the data folder, so the eco and normal sets
    // of one bank never share files.
    juce::File bankFolder(bool eco) const { return padCacheRoot(home.dataFolder(), eco).getChildFile("Bank"); }
    // The folder that a load of the default wave name "Pad" reads and writes. Tests use it to
    // plant stale or foreign files before a load.
    juce::File waveFolder(bool eco) const { return bankFolder(eco).getChildFile("Pad"); }

    // Always loads in PAD mode with this fixture's counting generator. The frames default to
    // sineCycle() and the wave name to "Pad".
    std::unique_ptr<CWaveSet> load(bool eco, const std::vector<int16_t>& frames = sineCycle(),
                                   const juce::String& wave = "Pad")
    {
        return loadPadWaves(sourceFrom(frames), bankFolder(eco), wave, true, generator());
    }
};

// ASSERT_EQ returns from this helper only, so a count mismatch skips the per-wave checks but not
// the rest of the calling test.
void expectPadWaves(const CWaveSet& set, size_t count)
{
    ASSERT_EQ(set.waves.size(), count);
    for (const auto& wave : set.waves)
    {
        EXPECT_TRUE(wave->loopWhole);
        // Every PAD wave must come back with 524288 frames and a whole-file loop, whatever source
        // or mode produced it.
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
    // With PAD mode off, the source passes through unchanged, the generator is never called and no
    // cache folder is made.
    const auto set = loadPadWaves(std::move(source), cache.bankFolder(true), "Pad", false, cache.generator());
    ASSERT_EQ(set->waves.size(), 1u);
    // Pointer equality shows the set holds the very Wave that was moved in.
    EXPECT_EQ(set->waves[0].get(), raw);
    EXPECT_EQ(cache.renders, 0);
    EXPECT_FALSE(cache.bankFolder(true).exists());
}

TEST(PadCache, RendersOncePerModeThenReadsTheCache)
{
    PadCache cache;
    // The first eco load renders a one-wave set. The second finds the map and reads it, so renders
    // stays at 1.
    expectPadWaves(*cache.load(true), 1);
    EXPECT_EQ(cache.renders, 1);
    EXPECT_EQ(cache.load(true)->waves.size(), 1u);
    EXPECT_EQ(cache.renders, 1);

    // The other mode has a cache of its own.
    const auto normal = cache.load(false);
    expectPadWaves(*normal, 22);
    EXPECT_EQ(cache.renders, 2);
    // Zone z is rooted at 21 + 4z and starts one key below its root, except zone 0, which starts
    // at key 0. For example, zone 1 has root 25 and lowest key 24.
    for (size_t z = 0; z < normal->waves.size(); ++z)
    {
        EXPECT_EQ(normal->waves[z]->smplHeader.rootKey, 21 + 4 * int(z));
        EXPECT_EQ(normal->waves[z]->lowestKey(), z == 0 ? 0 : 20 + 4 * int(z));
    }
    // Both modes now hit their own caches, so no third render happens.
    cache.load(false);
    cache.load(true);
    EXPECT_EQ(cache.renders, 2);
}

TEST(PadCache, StaleZoneFileWithoutAMapIsReplaced)
{
    PadCache cache;
    cache.waveFolder(true).createDirectory();
    // A zone file without ps.sfz beside it is not treated as a cache. The load renders and
    // overwrites it with a readable WAV.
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
    // All-zero frames must render to an all-zero wave.
    EXPECT_TRUE(std::all_of(wave.samples.get(), wave.samples.get() + wave.numFrames, [](int16_t s) { return s == 0; }));

    // A wave without samples.
    const auto empty = loadPadWaves(std::make_unique<Wave>(), cache.bankFolder(true), "Empty", true, cache.generator());
    expectPadWaves(*empty, 1);
}

TEST(PadCache, BrokenMapIsRenderedAgainOnce)
{
    PadCache cache;
    cache.waveFolder(true).createDirectory();
    // A map whose region names an absent file fails to load, which leads to exactly one fresh
    // render.
    cache.waveFolder(true).getChildFile("ps.sfz").replaceWithText(
        "// quorpad\r\n<region> sample=missing.wav pitch_keycenter=60 lokey=0 hikey=127\r\n");
    expectPadWaves(*cache.load(true), 1);
    EXPECT_EQ(cache.renders, 1);

    // When rendering fails, nothing is marked cached and the set is empty.
    PadCache failing;
    failing.failRenders = true;
    // The failed render is counted once, the set comes back empty and no ps.sfz is left behind.
    EXPECT_TRUE(failing.load(true)->waves.empty());
    EXPECT_EQ(failing.renders, 1);
    EXPECT_FALSE(failing.waveFolder(true).getChildFile("ps.sfz").exists());
}

TEST(PadCache, ASetOnDiskIsPlayedAsItIsWhoeverRenderedIt)
{
    // Sets as an earlier version left them (zone files and map, with or without its marks) or as a
    // bank brings them: each plays as it stands and stays until the user deletes it.
    std::vector<int16_t> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * 261.6256 * double(i) / 44100.0)));
    // Each row plants a set made by renderPadSet with seed 7, sometimes from a source other than
    // the one the layer then loads. The loader must play that set as it is and never render.
    const struct
    {
        const char* what;
        std::vector<int16_t> frames;        // the source the layer loads
        bool bare;                          // without a "smpl" chunk
        std::vector<int16_t> renderedFrom;  // the source the set on disk was rendered from
        const char* mark;                   // a file an earlier version left beside the map, or null
    } rows[] = {
        { "a single cycle", sawCycle(), false, sawCycle(), nullptr },
        { "a second of a tone", tone, false, tone, nullptr },
        { "a second of a tone, marked", tone, false, tone, "analysis-2" },
        { "600 bare frames, marked", sawCycle(600), true, sawCycle(600), "analysis-2" },
        { "600 bare frames", sawCycle(600), true, sawCycle(600), nullptr },
        { "3,000 bare frames", sawCycle(3000), true, sawCycle(3000), "analysis-whole" },
        { "a set a bank brought for another wave", tone, false, sineCycle(1024, 3), nullptr },
    };
    for (const auto& row : rows)
    {
        PadCache cache;
        const auto folder = cache.waveFolder(true);
        ASSERT_TRUE(folder.createDirectory());
        const auto made = row.bare ? bareSourceFrom(row.renderedFrom) : sourceFrom(row.renderedFrom);
        ASSERT_NE(made, nullptr) << row.what;
        ASSERT_TRUE(renderPadSet(folder, *made, true, 7)) << row.what;
        if (row.mark != nullptr)
        {
            ASSERT_TRUE(folder.getChildFile(row.mark).create()) << row.what;
        }
        // Snapshot of the zone file taken before any load, compared byte for byte after both
        // loads.
        juce::MemoryBlock zoneFile;
        ASSERT_TRUE(folder.getChildFile("60.wav").loadFileAsData(zoneFile)) << row.what;
        CWaveSet onDisk;
        auto map = CStdFileInputStream::open(folder.getChildFile("ps.sfz").getFullPathName());
        ASSERT_NE(map, nullptr);
        // The reference copy is read straight from the map. The base path ends in a separator so
        // that sample= names resolve inside the folder.
        ASSERT_TRUE(onDisk.loadSfz(*map, folder.getFullPathName() + juce::File::getSeparatorString())) << row.what;
        ASSERT_EQ(onDisk.waves.size(), 1u) << row.what;

        // Two loads, and both must read the planted set, so renders is still 0 after the second.
        for (int load = 0; load < 2; ++load)
        {
            auto source = row.bare ? bareSourceFrom(row.frames) : sourceFrom(row.frames);
            const auto set = loadPadWaves(std::move(source), cache.bankFolder(true), "Pad", true, cache.generator());
            expectPadWaves(*set, 1);
            EXPECT_EQ(cache.renders, 0) << row.what;
            const auto& played = *set->waves[0];
            const auto& kept = *onDisk.waves[0];
            ASSERT_EQ(played.numFrames, kept.numFrames) << row.what;
            // The played samples must equal the on-disk set exactly, even for the row whose set
            // came from a different source.
            EXPECT_EQ(std::memcmp(played.samples.get(), kept.samples.get(), kept.numFrames * sizeof(int16_t)), 0)
                << row.what << ": the set played is the one on disk";
        }
        juce::MemoryBlock after;
        ASSERT_TRUE(folder.getChildFile("60.wav").loadFileAsData(after)) << row.what;
        EXPECT_TRUE(after == zoneFile) << row.what << ": the zone file is left as it was";
    }
}

TEST(PadCache, CacheFoldersComeOnlyFromPlainNamesInsideTheRoot)
{
    PadCache cache;
    // Empty, dot, parent, traversal, both separator kinds and a control character are all
    // rejected. The load returns an empty set without rendering, and padWaveFolder returns a
    // default juce::File.
    for (const char* name : { "", ".", "..", "../Escape", "a/b", "a\\b", "tab\there" })
    {
        EXPECT_TRUE(cache.load(true, sineCycle(), juce::String::fromUTF8(name))->waves.empty()) << name;
        EXPECT_EQ(padWaveFolder(cache.bankFolder(true), juce::String::fromUTF8(name)), juce::File()) << name;
    }
    EXPECT_EQ(cache.renders, 0);
    const auto root = padCacheRoot(cache.home.dataFolder(), true);
    // A bank folder not inside the cache root is refused too, whether it is the root's parent or a
    // folder under home outside the data folder.
    EXPECT_EQ(padWaveFolder(root.getChildFile(".."), "Pad"), juce::File());
    EXPECT_EQ(padWaveFolder(cache.home.home().getChildFile("Bank"), "Pad"), juce::File());
    EXPECT_EQ(padWaveFolder(cache.bankFolder(true), "Pad"), root.getChildFile("Bank").getChildFile("Pad"));
    // Eco or normal is read from where the bank folder sits.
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
    // Two threads ask for the same folder at once. Both report success while padGenerationCount
    // rises by one, so they share a single generation.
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
    // A normal-mode generation writes the 22-zone set that the map then loads.
    expectPadWaves(set, 22);
}

TEST(PadGenerator, LoadThroughTheRunner)
{
    ScopedTestHome home;
    const auto bank = padCacheRoot(home.dataFolder(), true).getChildFile("Bank");
    const int before = padGenerationCount();
    // With no generator argument, the loader's own runner renders. The second load reads the
    // cache, so the count ends one above before.
    expectPadWaves(*loadPadWaves(sourceFrom(sineCycle()), bank, "Pad", true), 1);
    expectPadWaves(*loadPadWaves(sourceFrom(sineCycle()), bank, "Pad", true), 1);
    EXPECT_EQ(padGenerationCount(), before + 1);
}
