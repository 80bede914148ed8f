/*
 * Checks loadUnisonPresets, which reads Config/Unison.txt into the process-wide unisonTable. A
 * record is a name followed by twenty fields: four each of on, gain, pan, octave and fine, in that
 * order. Records end at a carriage return, so a lone line feed does not start a new one. The tests
 * cover clamping, cut lines, the 64-record limit, and installing the built-in text when the file
 * is missing. They also check that the table is loaded only once, that names are repaired, and
 * that anything other than a regular file of sane size is refused.
 */
#include "core/engine/EngineData.h"
#include "core/unison/DefaultUnisonTable.h"
#include "core/unison/UnisonPresets.h"
#include "support/TestHome.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class UnisonPresetsTest : public ::testing::Test
{
protected:
    // config is declared after home, so the test home already exists when the Config folder path
    // is taken from it.
    UnisonPresetsTest() { config.createDirectory(); }

    // Writes the bytes as Unison.txt, loads them, and returns a reference into the process-wide
    // engine data rather than a copy.
    const UnisonTable& loadFrom(const juce::MemoryBlock& bytes)
    {
        EXPECT_TRUE(config.getChildFile("Unison.txt").replaceWithData(bytes.getData(), bytes.getSize()));
        loadUnisonPresets(config);
        return engineData().unisonTable;
    }
    const UnisonTable& loadFrom(const char* text) { return loadFrom(juce::MemoryBlock(text, std::strlen(text))); }

    ScopedTestHome home;
    juce::File config = home.dataFolder().getChildFile("Config");
};

// k has already moved on when a failure message is built, so k-1 names the layer just compared: A
// for index 0.
template <typename T>
void expectFour(const T (&actual)[4], std::initializer_list<T> expected, const char* what)
{
    int k = 0;
    for (const T v : expected)
        EXPECT_EQ(actual[k++], v) << what << " of layer " << char('A' + k - 1);
}
} // namespace

TEST_F(UnisonPresetsTest, CrLfFileWithCommentsClampsCutsAndKeepsTheFirst64Records)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE(fixtureFile("unison/Unison.txt").loadFileAsData(bytes));
    // The fixture holds more records than the table keeps; only the first 64 are read.
    const auto& table = loadFrom(bytes);
    ASSERT_EQ(table.count, 64);

    const auto& clamped = table.records[0];
    EXPECT_STREQ(clamped.name, "Clamped");
    expectFour(clamped.layerOn, { 1, 1, 0, 0 }, "on");
    expectFour(clamped.gain, { 0.0f, 1.0f, 0.25f, 0.75f }, "gain");
    expectFour(clamped.pan, { 0.5f, 0.5f, 0.0f, 1.0f }, "pan"); // nan and 1e99
    expectFour(clamped.octave, { 2, -2, 1, -1 }, "octave");
    expectFour(clamped.fine, { 1.0f, 0.0f, 0.5f, 0.0f }, "fine"); // 1e-99 underflows

    // 31 characters and the fields after the name still read; missing fields are 0.
    const auto& longName = table.records[1];
    EXPECT_STREQ(longName.name, "ThisNameIsMuchLongerThanThirtyO");
    expectFour(longName.layerOn, { 1, 0, 0, 0 }, "on");
    expectFour(longName.gain, { 0.25f, 0.0f, 0.0f, 0.0f }, "gain");

    // Cut after 255 bytes: the number cut in two is dropped, not read as a wrong value.
    const auto& overlong = table.records[2];
    EXPECT_STREQ(overlong.name, "Overlong");
    expectFour(overlong.gain, { 0.1f, 0.2f, 0.3f, 0.4f }, "gain");
    expectFour(overlong.pan, { 0.11f, 0.22f, 0.0f, 0.0f }, "pan");
    expectFour(overlong.octave, { 0, 0, 0, 0 }, "octave");

    // The line of blanks is no record; the rest follow in file order.
    EXPECT_STREQ(table.records[3].name, "Record_03");
    EXPECT_STREQ(table.records[63].name, "Record_63");
    expectFour(table.records[63].fine, { 0.5f, 0.5f, 0.5f, 0.5f }, "fine");
}

// With only line feeds the text is one record, and reading stops after First's twenty fields, so
// Second is never read.
TEST_F(UnisonPresetsTest, LfOnlyFileIsOneLineSoOnlyTheFirstRecordIsRead)
{
    const auto& table = loadFrom("First 1 1 0 0 0.5 0.6 0 0 0.2 0.8 0.5 0.5 0 1 0 0 0.5 0.5 0.5 0.5\n"
                                 "Second 1 1 1 1 1 1 1 1 0.5 0.5 0.5 0.5 0 0 0 0 0.5 0.5 0.5 0.5\n");
    ASSERT_EQ(table.count, 1);
    EXPECT_STREQ(table.records[0].name, "First");
    expectFour(table.records[0].gain, { 0.5f, 0.6f, 0.0f, 0.0f }, "gain");
    expectFour(table.records[0].octave, { 0, 1, 0, 0 }, "octave");
}

TEST_F(UnisonPresetsTest, FieldsFollowTheLineUpToTheFirstThatDoesNotRead)
{
    // "1.5" for an integer reads 1 and leaves ".5" to the next field; "x" ends the record.
    const auto& table = loadFrom("Odd 1 1 1 1.5 0.25 x 0.75\r\nLast 1");
    ASSERT_EQ(table.count, 2);
    expectFour(table.records[0].layerOn, { 1, 1, 1, 1 }, "on");
    // Trace: the four on flags read 1, 1, 1 and the 1 of "1.5"; gain then reads ".5" and 0.25, and
    // "x" stops the record, so the last two gains stay 0.
    expectFour(table.records[0].gain, { 0.5f, 0.25f, 0.0f, 0.0f }, "gain");
    EXPECT_STREQ(table.records[1].name, "Last");
    // A last record with no line ending is still read.
    expectFour(table.records[1].layerOn, { 1, 0, 0, 0 }, "on");
}

TEST_F(UnisonPresetsTest, MissingFileIsInstalledFromTheBuiltInTable)
{
    // The fixture only made the folder, so no Unison.txt exists yet.
    loadUnisonPresets(config);
    const auto installed = config.getChildFile("Unison.txt");
    EXPECT_EQ(installed.loadFileAsString(), juce::String(defaultUnisonTableText()));
    // Every line feed in the default text must follow a carriage return, or records would run
    // together as in the LF-only test.
    EXPECT_FALSE(installed.loadFileAsString().replace("\r\n", "").containsChar('\n'));
    const auto& table = engineData().unisonTable;
    ASSERT_GE(table.count, 5);
    EXPECT_STREQ(table.records[0].name, "Single");
}

TEST_F(UnisonPresetsTest, TableIsReadOncePerProcess)
{
    // The second load is ignored, so the count stays at the first file's single record.
    loadFrom("One 1\r\n");
    loadFrom("One 1\r\nTwo 1\r\n");
    EXPECT_EQ(engineData().unisonTable.count, 1);
}

TEST_F(UnisonPresetsTest, UnopenableFileLeavesTheTableEmpty)
{
    // A folder in place of the file is neither read nor replaced.
    config.getChildFile("Unison.txt").createDirectory();
    loadUnisonPresets(config);
    EXPECT_EQ(engineData().unisonTable.count, 0);
}

TEST_F(UnisonPresetsTest, NamesThatAreNotUtf8AreRepaired)
{
    struct Case { const char* line; const char* name; };
    const Case cases[] = {
        { "Pad\xF0 1 1 0 0\r", "Pad\xEF\xBF\xBD" },
        { "\xC0\xAFWide 1\r", "\xEF\xBF\xBD\xEF\xBF\xBDWide" },
        // 30 ASCII bytes and a stray byte: the replacement does not fit and is left out whole.
        { "abcdefghijklmnopqrstuvwxyz0123\x80 1\r", "abcdefghijklmnopqrstuvwxyz0123" },
        { "Sch\xC3\xB6n 1\r", "Sch\xC3\xB6n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        // The loaded flag is cleared before each case, because the table is otherwise read only
        // once per process.
        engineData().unisonTableLoaded = false;
        const auto& table = loadFrom(c.line);
        ASSERT_EQ(table.count, 1);
        EXPECT_STREQ(table.records[0].name, c.name);
    }
}

TEST_F(UnisonPresetsTest, OnlyARegularFileOfSaneSizeIsRead)
{
    const auto file = config.getChildFile("Unison.txt");
    // A link to /dev/zero looped for ever; a FIFO blocked.
    ASSERT_TRUE(juce::File("/dev/zero").createSymbolicLink(file, true));
    loadUnisonPresets(config);
    EXPECT_EQ(engineData().unisonTable.count, 0);

    file.deleteFile();
    // The flag is cleared again so the oversized file below is really loaded.
    engineData().unisonTableLoaded = false;
    {
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        out << "Big 1\r";
        const juce::String comment = "#" + juce::String::repeatedString("x", 1000) + "\r";
        // Comment lines of 1002 bytes are added until the file is past kMaxUnisonFileBytes; even
        // the valid first record "Big 1" must then go unread.
        while (out.getPosition() <= kMaxUnisonFileBytes)
            out << comment;
    }
    loadUnisonPresets(config);
    EXPECT_EQ(engineData().unisonTable.count, 0);
}
