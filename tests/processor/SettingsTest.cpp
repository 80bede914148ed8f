// "halvexa.cfg": the correction table, short files, and what a processor writes back.

#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"
#include "core/engine/Settings.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using Bytes = std::array<uint8_t, 6>;

// Loads the whole file into a block, so the tests compare the exact bytes on disk.
juce::MemoryBlock bytesOf(const juce::File& f)
{
    juce::MemoryBlock mb;
    f.loadFileAsData(mb);
    return mb;
}

// Builds the expected bytes from a literal list so they can be compared with bytesOf.
juce::MemoryBlock block(std::initializer_list<uint8_t> bytes)
{
    std::vector<uint8_t> v(bytes);
    return juce::MemoryBlock(v.data(), v.size());
}
} // namespace

TEST(Settings, CorrectionTable)
{
    // Each raw row goes through fromBytes and back out through toBytes. In the second row, a first
    // byte of 10 comes back as 16. This matches the polyphony of 16 that the processor test reads
    // from the same six bytes.
    struct Case { Bytes raw; Bytes expected; };
    const Case cases[] = {
        { { 16, 1, 1, 1, 1, 1 }, { 16, 1, 1, 1, 1, 1 } },
        { { 10, 5, 1, 9, 0, 3 }, { 16, 1, 1, 1, 0, 1 } },
        { { 128, 2, 0, 4, 7, 20 }, { 128, 2, 0, 4, 7, 20 } },   // guiScale 20 is kept
        { { 0, 0, 2, 0, 0, 2 }, { 16, 0, 1, 1, 0, 2 } },
        { { 2, 3, 255, 5, 255, 21 }, { 2, 1, 1, 1, 255, 1 } },
        { { 12, 1, 1, 3, 1, 0 }, { 12, 1, 1, 3, 1, 0 } },
        { { 127, 1, 1, 1, 1, 1 }, { 16, 1, 1, 1, 1, 1 } },
    };
    // The round trip checks the correction and the byte layout together: any byte that is kept
    // must come back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(HalvexaSettings::fromBytes(c.raw).toBytes(), c.expected);
}

TEST(Settings, ShortAndMissingFiles)
{
    ScopedTestHome home;
    const auto file = home.home().getChildFile("halvexa.cfg");

    // Nothing has been written yet, so reading the missing file gives the defaults.
    EXPECT_EQ(readSettingsFile(file).toBytes(), (Bytes { 16, 1, 1, 1, 1, 1 })) << "missing: defaults";

    // Only three bytes are present. The last three read as 0, then the fourth is corrected to 1
    // while the fifth and sixth stay 0.
    file.replaceWithData("\x08\x02\x00", 3);
    EXPECT_EQ(readSettingsFile(file).toBytes(), (Bytes { 8, 2, 0, 1, 0, 0 }))
        << "bytes past the end read as 0 and are then corrected";

    // The six bytes are written exactly as given, including 20 in the last one, with nothing added
    // around them.
    ASSERT_TRUE(writeSettingsFile(file, HalvexaSettings::fromBytes({ 64, 0, 0, 2, 0, 20 })));
    EXPECT_EQ(bytesOf(file), block({ 64, 0, 0, 2, 0, 20 }));
}

TEST(Settings, FailedWriteKeepsTheOldFile)
{
    ScopedTestHome home;
    const auto file = home.home().getChildFile("halvexa.cfg");
    file.replaceWithData("\x20\x01\x01\x01\x01\x01", 6);
    // The folder of the file is gone: nothing is written, nothing lost.
    EXPECT_FALSE(writeSettingsFile(home.home().getChildFile("missing").getChildFile("halvexa.cfg"), {}));
    // The write aimed at a path whose folder does not exist, so the existing file keeps its six
    // bytes.
    EXPECT_EQ(bytesOf(file).getSize(), 6u);
}

TEST(Settings, ProcessorReadsAndWritesThem)
{
    ScopedTestHome home;
    // The processor keeps its settings under Config in the data folder, not in the home folder
    // that the tests above use.
    const auto cfg = home.dataFolder().getChildFile("Config").getChildFile("halvexa.cfg");
    {
        // Creating and destroying one processor is enough to make the data subfolders and write
        // the default settings.
        CHalvexa processor;
    }
    for (const char* sub : { "Banks", "Cache", "Config", "Help", "MIDI", "Presets", "Waves" })
        EXPECT_TRUE(home.dataFolder().getChildFile(sub).isDirectory()) << sub;
    EXPECT_EQ(bytesOf(cfg), block({ 0x10, 0x01, 0x01, 0x01, 0x01, 0x01 }));

    cfg.replaceWithData("\x0a\x05\x01\x09\x00\x03", 6);
    // Clears the process-wide state, so the next processor reads the file again instead of keeping
    // the settings already loaded.
    resetProcessWideForTesting();
    {
        CHalvexa processor;
        EXPECT_EQ(processWide().settings.polyphony, 16);
        EXPECT_EQ(processWide().settings.padEcoMode, 0);
    }
    // On destruction the corrected values are written back, not the raw bytes that were read.
    EXPECT_EQ(bytesOf(cfg), block({ 0x10, 0x01, 0x01, 0x01, 0x00, 0x01 }));
}

// A host's scan builds and drops a processor; one that changed nothing leaves the file as it was
// (the same inode: not rewritten through a temporary).
TEST(Settings, AProcessorThatChangedNothingLeavesTheFileAlone)
{
    ScopedTestHome home;
    const auto cfg = home.dataFolder().getChildFile("Config").getChildFile("halvexa.cfg");
    // Returns the file's inode, or 0 when stat fails; replacing the file through a temporary would
    // change it.
    const auto inode = [&cfg] {
        struct stat info {};
        return ::stat(cfg.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    {
        CHalvexa processor;
    }
    const auto written = inode();
    ASSERT_NE(written, ino_t(0));
    resetProcessWideForTesting();
    {
        CHalvexa processor;
    }
    // The inode is unchanged, so the second processor, which changed nothing, did not rewrite the
    // file.
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(bytesOf(cfg), block({ 0x10, 0x01, 0x01, 0x01, 0x01, 0x01 }));

    // A changed setting is still written.
    {
        CHalvexa processor;
        // Changing one setting in the process-wide state is enough for the next destruction to
        // write the file.
        processWide().settings.padEcoMode = 0;
    }
    EXPECT_EQ(bytesOf(cfg), block({ 0x10, 0x01, 0x01, 0x01, 0x00, 0x01 }));
}
