#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"
#include "core/tables/BuiltInWavetables.h"
#include "core/tables/WavetableCacheStamp.h"
#include "core/tables/WavetableCacheWriter.h"
#include "support/TestHome.h"
#include "support/WavetableFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace
{
float* bankLevel(float* image, int bank, int level)
{
    return image + kWaveCycle + size_t(bank) * kWaveBankFloats + size_t(level) * kWaveCycle;
}

// The process-wide image in the file's layout.
std::vector<float> processImage()
{
    std::vector<float> flat(kWaveImageFloats);
    copyToFlat(builtInWavetables(), flat.data());
    return flat;
}

// An image whose every level holds its own number.
std::vector<float> markerImage()
{
    std::vector<float> image(kWaveImageFloats, 0.0f);
    for (int bank = 0; bank < kWaveBanks; ++bank)
        for (int level = 0; level < kWaveLevels; ++level)
            std::fill_n(bankLevel(image.data(), bank, level), kWaveCycle, float(level + 10000 * bank));
    return image;
}
} // namespace

TEST(BuiltInWavetables, LevelSelectionFollowsThePhaseIncrement)
{
    auto image = markerImage();
    const float pi = 3.1415925f;
    struct Case { float increment; int level; };
    const Case cases[] = {
        { 2.0f * pi / 2048.0f, 1023 }, { 3.0f, 1 }, { 4.0f, 1 }, { 100.0f, 1 }, { 1e-9f, 1023 }, { 0.0f, 1023 },
        { pi / 10.5f, 10 }, { -pi / 10.5f, 10 }, { pi / 499.5f, 499 },
    };
    for (int bank = 0; bank < kWaveBanks; ++bank)
        for (const auto& c : cases)
            EXPECT_EQ(readBandLimited(WavetableImage::ofFlat(image.data()), bank, c.increment, 1.0f), float(c.level + 10000 * bank))
                << bank << " " << c.increment;
    EXPECT_EQ(readBandLimited(WavetableImage::ofFlat(image.data()), 0, std::nanf(""), 1.0f), 1.0f);
}

TEST(BuiltInWavetables, ReadsRunOneEntryBehindThePhase)
{
    std::vector<float> image(kWaveImageFloats, 0.0f);
    float* level = bankLevel(image.data(), 2, 1023);
    for (int i = 0; i < kWaveCycle; ++i)
    {
        level[i] = float(i);
        image[size_t(i)] = float(i);
    }
    const float step = 6.283185307f / 2048.0f;
    const float inc = step;  // level 1023
    // At the phase of entry 100 the cubic reads entry 101; halfway to 101 it reads 101.5.
    EXPECT_NEAR(readBandLimited(WavetableImage::ofFlat(image.data()), 2, inc, 100.0f * step), 101.0f, 1e-2);
    EXPECT_NEAR(readBandLimited(WavetableImage::ofFlat(image.data()), 2, inc, 100.5f * step), 101.5f, 1e-2);
    EXPECT_NEAR(readSingleCycle(WavetableImage::ofFlat(image.data()), 100.0f * step), 101.0f, 1e-2);
    EXPECT_NEAR(readSingleCycle(WavetableImage::ofFlat(image.data()), 100.25f * step), 101.25f, 1e-2);
    // The index wraps at the end of the cycle (a pulse's second read may pass 2 pi).
    EXPECT_NEAR(readSingleCycle(WavetableImage::ofFlat(image.data()), 2046.0f * step), 2047.0f, 1e-2);
    EXPECT_NEAR(readSingleCycle(WavetableImage::ofFlat(image.data()), 2047.0f * step), 0.0f, 1e-2);
    EXPECT_NEAR(readBandLimited(WavetableImage::ofFlat(image.data()), 2, inc, (2048.0f + 100.0f) * step), 101.0f, 0.1);
}

TEST(BuiltInWavetables, GeneratedLevelsHoldAtMostTheirHarmonics)
{
    std::vector<float> image(kWaveImageFloats);
    generateBuiltInWavetables(image.data());   // its time is measured in bench/WavetableBench.cpp

    // Harmonic amplitude of a level by correlation.
    auto harmonic = [&](int bank, int level, int h) {
        const float* t = bankLevel(image.data(), bank, level);
        double re = 0, im = 0;
        for (int n = 0; n < kWaveCycle; ++n)
        {
            re += t[n] * std::cos(2 * M_PI * h * n / kWaveCycle);
            im += t[n] * std::sin(2 * M_PI * h * n / kWaveCycle);
        }
        return 2.0 * std::hypot(re, im) / kWaveCycle;
    };
    for (int bank = 0; bank < kWaveBanks; ++bank)
        for (int level : { 1, 7, 100, 1023 })
        {
            EXPECT_LT(harmonic(bank, level, level + 1), 1e-5) << bank << " " << level;
            if (level + 13 < 1024)
            {
                EXPECT_LT(harmonic(bank, level, level + 13), 1e-5);
            }
        }
    // Saw: every harmonic at 2/(pi h), zero mean; triangle and square odd only; bank 3 a sine.
    EXPECT_NEAR(harmonic(2, 1023, 1), 2.0 / M_PI, 1e-4);
    EXPECT_NEAR(harmonic(2, 1023, 10), 2.0 / (M_PI * 10), 1e-4);
    EXPECT_NEAR(harmonic(0, 1023, 3), 8.0 / (M_PI * M_PI * 9), 1e-4);
    EXPECT_LT(harmonic(0, 1023, 2), 1e-5);
    EXPECT_NEAR(harmonic(1, 1023, 5), 4.0 / (M_PI * 5), 1e-4);
    EXPECT_NEAR(harmonic(3, 1023, 1), 1.0, 1e-4);
    EXPECT_LT(harmonic(3, 1023, 2), 1e-5);
    double mean = 0;
    for (int n = 0; n < kWaveCycle; ++n)
        mean += bankLevel(image.data(), 2, 1023)[n];
    EXPECT_NEAR(mean / kWaveCycle, 0.0, 1e-6);
    EXPECT_NEAR(image[512], 1.0f, 1e-6);  // the single cycle is a sine
}

// The content hash of the tables as every earlier start generated and wrote them: a faster
// generation must give the very same bits, or caches stamped before would be read again (and the
// oscillators would sound different).
TEST(BuiltInWavetables, GenerationGivesTheSameBitsAsEveryEarlierStart)
{
    std::vector<float> image(kWaveImageFloats, -1.0f);
    generateBuiltInWavetables(image.data());
    EXPECT_EQ(wavetableImageHash(image.data()), 0xf8bb01ce43d07da3u);
}

// The process-wide image keeps a level that equals the one below it once: about half the tables of
// the file. Generated or read back from its file, it reads as the file does, byte for byte.
TEST(BuiltInWavetables, TheProcessImageKeepsLevelsAlikeOnceAndReadsAsItsFile)
{
    std::vector<float> flat(kWaveImageFloats);
    generateBuiltInWavetables(flat.data());
    const auto distinctTables = [] {
        std::set<const float*> tables;
        builtInWavetables().forEachTableInFileOrder([&tables](const float* t) { tables.insert(t); });
        return tables.size();
    };
    // The single cycle (which the sine bank's levels are), the silent level 0, 512 triangle and 512
    // square levels (odd harmonics) and 1,023 sawtooth levels.
    constexpr size_t expectedTables = 1 + 1 + 512 + 512 + 1023;

    generateBuiltInWavetables();
    EXPECT_EQ(distinctTables(), expectedTables);
    EXPECT_EQ(std::memcmp(processImage().data(), flat.data(), size_t(kWaveDatSize)), 0);
    EXPECT_EQ(wavetableImageHash(builtInWavetables()), 0xf8bb01ce43d07da3u);

    ScopedTestHome home;
    const auto file = home.home().getChildFile("Wave.dat");
    ASSERT_TRUE(file.replaceWithData(flat.data(), size_t(kWaveDatSize)));
    clearBuiltInWavetablesForTesting();
    ASSERT_TRUE(loadBuiltInWavetables(file));
    EXPECT_EQ(distinctTables(), expectedTables);
    EXPECT_EQ(std::memcmp(processImage().data(), flat.data(), size_t(kWaveDatSize)), 0);

    // A file whose levels all differ keeps every one.
    for (int bank = 0; bank < kWaveBanks; ++bank)
        for (int level = 1; level < kWaveLevels; ++level)
            bankLevel(flat.data(), bank, level)[level] += 0.125f;
    ASSERT_TRUE(file.replaceWithData(flat.data(), size_t(kWaveDatSize)));
    ASSERT_TRUE(loadBuiltInWavetables(file));
    EXPECT_EQ(distinctTables(), size_t(1 + 1 + kWaveBanks * (kWaveLevels - 1)));
    EXPECT_EQ(std::memcmp(processImage().data(), flat.data(), size_t(kWaveDatSize)), 0);
    generateBuiltInWavetables();
}

TEST(BuiltInWavetables, RejectsFilesOneByteOffAndLoadsTheExactSize)
{
    ScopedTestHome home;
    const auto file = home.home().getChildFile("Wave.dat");
    std::vector<float> image(kWaveImageFloats);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = float(i % 977) / 977.0f;
    clearBuiltInWavetablesForTesting();

    for (long delta : { -1L, 1L })
    {
        juce::MemoryBlock bytes(image.data(), size_t(kWaveDatSize));
        bytes.setSize(size_t(kWaveDatSize + delta), true);
        ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        EXPECT_FALSE(loadBuiltInWavetables(file)) << delta;
        EXPECT_EQ(processImage()[1234], 0.0f);
    }
    ASSERT_TRUE(file.replaceWithData(image.data(), size_t(kWaveDatSize)));
    EXPECT_TRUE(loadBuiltInWavetables(file));
    EXPECT_TRUE(processImage() == image);
    EXPECT_FALSE(loadBuiltInWavetables(home.home().getChildFile("missing.dat")));
}

TEST(BuiltInWavetables, AWrongSizedFileIsReplacedByAGeneratedOne)
{
    ScopedTestHome home;
    const auto file = home.home().getChildFile("Cache").getChildFile("Wave.dat");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE(file.replaceWithText("short"));
    EXPECT_TRUE(fillBuiltInWavetablesFromOrIntoTheFile(file));
    EXPECT_EQ(file.getSize(), kWaveDatSize);
    EXPECT_NEAR(builtInWavetables().singleCycle[512], 1.0f, 1e-6);
    // The written file reads back as the image.
    const auto generated = processImage();
    clearBuiltInWavetablesForTesting();
    EXPECT_TRUE(fillBuiltInWavetablesFromOrIntoTheFile(file));
    EXPECT_TRUE(processImage() == generated);
}

TEST(BuiltInWavetables, AProcessorOnAFreshHomeWritesTheCache)
{
    ScopedTestHome home;
    CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
    const auto file = home.dataFolder().getChildFile("Cache").getChildFile("Wave.dat");
    // Written in the background while the processor was built.
    EXPECT_TRUE(finishWavetableCacheWrite());
    EXPECT_EQ(file.getSize(), 33562624);
    // A quarter into the sawtooth's cycle it has risen to one half.
    EXPECT_NEAR(builtInWavetables().level(2, 1023)[512], 0.5, 0.01);
}

TEST(BuiltInWavetables, ACacheOfTheRightSizeWithImplausibleValuesIsRegenerated)
{
    ScopedTestHome home;
    const auto file = home.home().getChildFile("Cache").getChildFile("Wave.dat");
    file.getParentDirectory().createDirectory();
    struct Case { const char* what; float value; size_t at; };
    const Case cases[] = {
        { "NaN everywhere", std::nanf(""), 0 },
        { "one infinity", INFINITY, kWaveImageFloats - 1 },
        { "one absurd value", 1.0e6f, kWaveCycle + 12345 },
        { "just past the bound", kMaxWavetableMagnitude * 1.001f, 77 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<float> image(kWaveImageFloats);
        generateBuiltInWavetables(image.data());
        if (c.at == 0)
            std::fill(image.begin(), image.end(), c.value);
        else
            image[c.at] = c.value;
        ASSERT_TRUE(file.replaceWithData(image.data(), size_t(kWaveDatSize)));
        EXPECT_FALSE(loadBuiltInWavetables(file));
        EXPECT_TRUE(fillBuiltInWavetablesFromOrIntoTheFile(file));
        EXPECT_TRUE(isPlausibleWavetableImage(builtInWavetables()));
        EXPECT_NEAR(builtInWavetables().singleCycle[512], 1.0f, 1e-6);
        // The file was rewritten with the generated image.
        EXPECT_TRUE(loadBuiltInWavetables(file));
    }
}
