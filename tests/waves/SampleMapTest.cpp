// Sample maps: good and bad maps, names that try to leave the map's folder, and the writer's bytes.
#include "RiffBuilder.h"
#include "support/TestHome.h"
#include "waves/CInputStream.h"
#include "waves/CWaveSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Every test gets a fresh home with a "maps" folder holding two good WAVs and one file that is not
// a WAV, plus a WAV one level up, outside the folder.
struct MapFolder
{
    ScopedTestHome home;
    // Members are initialised in declaration order, so home exists before folder is taken from it.
    juce::File folder = home.home().getChildFile("maps");

    MapFolder()
    {
        folder.createDirectory();
        // Six sine periods of 500 frames each; at 3000 frames this is longer than the 2,048-frame
        // limit on a single cycle.
        std::vector<int16_t> cycle(3000);  // longer than a single cycle: the file's tuning stays
        for (size_t i = 0; i < cycle.size(); ++i)
            cycle[i] = int16_t(std::lround(10000.0 * std::sin(2.0 * M_PI * 6.0 * double(i) / 3000.0)));
        for (const char* name : { "a.wav", "b.wav" })
        {
            // Root key 50 and a pitch fraction of 1 << 30, a quarter of 2^32, which the loader
            // keeps as a fine tune of 0.25.
            const auto bytes = riff::wav16(cycle, 1, 44100, riff::smpl(50, 1u << 30, {}));
            folder.getChildFile(name).replaceWithData(bytes.data(), bytes.size());
        }
        // A WAV outside the folder that no map may reach.
        const auto outside = riff::wav16(cycle);
        home.home().getChildFile("outside.wav").replaceWithData(outside.data(), outside.size());
        // A file that exists under a WAV name but fails to parse as one.
        folder.getChildFile("not-a-wav.wav").replaceWithText("hello");
    }

    bool load(const std::string& text, CWaveSet& set) const
    {
        CMemoryInputStream s(text.data(), text.size());
        // The folder is passed with a trailing separator, and sample names in the map are read
        // relative to it.
        return set.loadSfz(s, folder.getFullPathName() + juce::File::getSeparatorString());
    }
};
} // namespace

TEST(SampleMap, GoodAndBadMaps)
{
    MapFolder maps;
    // The two regions split the keyboard: a takes keys 0 to 64, b takes 65 to 127.
    const std::string a = "<region> sample=a.wav pitch_keycenter=60 lokey=0 hikey=64";
    const std::string b = "<region> sample=b.wav pitch_keycenter=72 lokey=65 hikey=127";
    const std::string longName(260, 'x');
    std::string overlong;  // sixteen times U+03D6 in three bytes instead of two
    for (int i = 0; i < 16; ++i)
        overlong += "\xe0\x8f\x96";
    // Rows give the map text, the expected result and how many waves stay in the set; failing rows
    // with one wave show that regions read before the bad line are kept.
    const struct { const char* what; std::string text; bool ok; size_t waves; } rows[] = {
        { "header with more text", "// quorpad generated\r\n" + a + "\r\n" + b + "\r\n", true, 2 },
        { "bare line feeds, no last one", "// quorpad\n" + a + "\n" + b, true, 2 },
        { "blank and space-only lines", "// quorpad\r\n\r\n" + a + "\r\n  \r\n\n" + b + "\r\n\r\n", true, 2 },
        { "only the header", "// quorpad\r\n", true, 0 },
        { "header without line end", "// quorpad", true, 0 },
        { "wrong header", "quorpad\r\n" + a + "\r\n", false, 0 },
        { "empty", "", false, 0 },
        { "no <region>", "// quorpad\r\n" + a + "\r\nsample=b.wav pitch_keycenter=72 lokey=65 hikey=127\r\n", false, 1 },
        { "missing file", "// quorpad\r\n" + a + "\r\n<region> sample=c.wav pitch_keycenter=1 lokey=2 hikey=3\r\n", false, 1 },
        { "not a WAV", "// quorpad\r\n<region> sample=not-a-wav.wav pitch_keycenter=1 lokey=2 hikey=3\r\n", false, 0 },
        { "parent folder", "// quorpad\r\n<region> sample=../outside.wav pitch_keycenter=60 lokey=0 hikey=127\r\n", false, 0 },
        { "absolute path", "// quorpad\r\n<region> sample=" + maps.home.home().getChildFile("outside.wav").getFullPathName().toStdString() + " pitch_keycenter=60 lokey=0 hikey=127\r\n", false, 0 },
        { "backslash", "// quorpad\r\n<region> sample=..\\outside.wav pitch_keycenter=60 lokey=0 hikey=127\r\n", false, 0 },
        { "dot dot", "// quorpad\r\n<region> sample=.. pitch_keycenter=60 lokey=0 hikey=127\r\n", false, 0 },
        { "name over 259 characters", "// quorpad\r\n<region> sample=" + longName + " pitch_keycenter=60\r\n", false, 0 },
        { "line over the bound", "// quorpad\r\n" + a + std::string(5000, ' ') + "\r\n", false, 0 },
        { "broken UTF-8", "// quorpad\r\n<region> sample=a.wa\x8c\x9cpf\x97WWW\xf0WW pitch_keycenter=60\r\n", false, 0 },
        // Passes a check of structure alone; read as it stands it would overrun the path made from it.
        { "overlong UTF-8", "// quorpad\r\n<region> sample=a" + overlong + ".wav pitch_keycenter=60\r\n", false, 0 },
        { "control character", std::string("// quorpad\r\n<region> sample=a.wav\x01 pitch_keycenter=60\r\n"), false, 0 },
        { "no name", "// quorpad\r\n<region> sample= pitch_keycenter=60\r\n", false, 0 },
    };
    // A fresh set for each row, so wave counts never carry over from one row to the next.
    for (const auto& row : rows)
    {
        CWaveSet set;
        EXPECT_EQ(maps.load(row.text, set), row.ok) << row.what;
        EXPECT_EQ(set.waves.size(), row.waves) << row.what;
    }
}

TEST(SampleMap, WavesLoopWholeAndTakeKeysFromTheMap)
{
    MapFolder maps;
    CWaveSet set;
    // The second region's numbers are out of range, and the third has no key range at all.
    ASSERT_TRUE(maps.load("// quorpad\r\n<region> sample=a.wav pitch_keycenter=60 lokey=0 hikey=64\r\n"
                          "<region> sample=b.wav pitch_keycenter=300 lokey=-5 hikey=999\r\n"
                          "<region> sample=a.wav pitch_keycenter=61\r\n",
                          set));
    ASSERT_EQ(set.waves.size(), 3u);
    const Wave& a = *set.waves[0];
    EXPECT_TRUE(a.loopWhole);
    EXPECT_TRUE(a.hasLoop());
    EXPECT_EQ(a.firstLoop.loopStart, 0);
    // The loop covers the whole wave: 6000 is twice the file's 3000 frames.
    EXPECT_EQ(a.firstLoop.loopEnd, 6000);
    EXPECT_EQ(a.smplHeader.rootKey, 60);     // the map's, not the file's 50
    EXPECT_FLOAT_EQ(a.fineTune, 0.25f);      // the file's fine tune stays
    EXPECT_EQ(a.lowestKey(), 0);
    EXPECT_EQ(a.highestKey(), 64);
    const Wave& b = *set.waves[1];
    // 300 is clamped to 127, and the key range of -5 to 999 is clamped to 0 to 127.
    EXPECT_EQ(b.smplHeader.rootKey, 127);    // clamped
    EXPECT_EQ(b.lowestKey(), 0);
    EXPECT_EQ(b.highestKey(), 127);
    const Wave& c = *set.waves[2];            // missing numbers read as 0
    EXPECT_EQ(c.smplHeader.rootKey, 61);
    // Without lokey and hikey the range reads as 0, while the root key still comes from the map.
    EXPECT_EQ(c.keyRange, 0);
}

TEST(SampleMap, WriterBytesAndRoundTrip)
{
    MapFolder maps;
    std::vector<PadZone> zones(2);
    // The root key, low key and high key come out in that order as pitch_keycenter, lokey and
    // hikey in the written lines.
    zones[0] = { nullptr, "a.wav", 21, 0, 23 };
    zones[1] = { nullptr, "b.wav", 25, 24, 127 };
    ASSERT_TRUE(writePadSfz(zones, maps.folder));
    juce::MemoryBlock written;
    ASSERT_TRUE(maps.folder.getChildFile("ps.sfz").loadFileAsData(written));
    // A header line comes first, then one region per zone, and every line ends in CRLF.
    EXPECT_EQ(written.toString().toStdString(),
              "// quorpad\r\n"
              "<region> sample=a.wav pitch_keycenter=21 lokey=0 hikey=23\r\n"
              "<region> sample=b.wav pitch_keycenter=25 lokey=24 hikey=127\r\n");
    auto stream = CStdFileInputStream::open(maps.folder.getChildFile("ps.sfz").getFullPathName());
    ASSERT_NE(stream, nullptr);
    CWaveSet set;
    // The written map is read back from disk to confirm that the writer's output parses.
    ASSERT_TRUE(set.loadSfz(*stream, maps.folder.getFullPathName() + "/"));
    ASSERT_EQ(set.waves.size(), 2u);
    EXPECT_EQ(set.waves[1]->lowestKey(), 24);

    // An empty list writes just the first line; a folder that is not there reports the failure.
    ASSERT_TRUE(writePadSfz({}, maps.folder));
    EXPECT_EQ(maps.folder.getChildFile("ps.sfz").loadFileAsString(), "// quorpad\r\n");
    EXPECT_FALSE(writePadSfz(zones, maps.folder.getChildFile("missing")));
}
