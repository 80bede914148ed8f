/*
 * Tests the table that links MIDI controllers to the synth's controls and buttons. The built-in
 * table maps each entry to its own id. Saving it must reproduce a golden file byte for byte.
 * Loading a file changes only the names the file lists, and a failed load falls back to that
 * built-in table. Learning moves a controller to a new control and marks its old control
 * unassigned.
 */
#include "core/midi/CMidiMap.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets its own temporary .xml file and a fresh map that guards its tables with the
// fixture's lock.
class CMidiMapTest : public ::testing::Test
{
protected:
    juce::TemporaryFile scratch { ".xml" };
    juce::File file() const { return scratch.getFile(); }
    void write(const juce::String& text) const { ASSERT_TRUE(file().replaceWithText(text)); }

    juce::CriticalSection lock;
    CMidiMap map { lock };
};
} // namespace

TEST_F(CMidiMapTest, BuiltInMapIsWrittenByteForByteAsTheGoldenDefaultXml)
{
    // Ascending ids, controls before buttons, CR LF, wrapped after 60 columns, one misc_unison (50).
    ASSERT_TRUE(map.saveToFile(file()));
    EXPECT_EQ(fileBytes(file()), fileBytes(fixtureFile("midi/Default.xml")));
    EXPECT_TRUE(map.snapshot() == CMidiMap::Tables::identity());
}

// Lookups are by exact, case-sensitive name. Names without a default controller, button names and
// the empty string all give -1.
TEST_F(CMidiMapTest, DefaultControllerOfAControlNameWithoutChangingTheMap)
{
    const struct { const char* key; int id; } cases[] = {
        { "mod_wheel", 1 }, { "lfo1_rate", 19 }, { "misc_unison", 50 }, { "delay.feedback_l", 84 },
        { "padmode", 119 }, { "lfo2_destination", -1 }, { "button_program_1", -1 }, { "LFO1_RATE", -1 },
        { "", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.getDefaultController(c.key), c.id) << c.key;

    // Unknown names are not added: the map file stays the built-in one.
    ASSERT_TRUE(map.saveToFile(file()));
    EXPECT_EQ(fileBytes(file()), fileBytes(fixtureFile("midi/Default.xml")));
}

// The other entries stay on their own ids, and control id 1 now answers controller 74.
TEST_F(CMidiMapTest, AMapNamingOneControllerLeavesEveryOtherEntryOnItsOwnId)
{
    write("<?xml version=\"1.0\"?>\r\n<Data mod_wheel=\"74\"/>\r\n");
    ASSERT_TRUE(map.loadFromFile(file()));
    auto expected = CMidiMap::Tables::identity();
    expected.controlCC[1] = 74;
    EXPECT_TRUE(map.snapshot() == expected);
}

// Controls and buttons sit in separate tables, so control 40 keeps 40 while button 40 moves to 60.
// The unknown attribute changes nothing.
TEST_F(CMidiMapTest, ButtonsAndControlsReadFromTheirOwnNames)
{
    write("<Data lfo1_rate=\"21\" button_program_1=\"60\" button_phs_chr=\"61\" unknown=\"9\"/>");
    ASSERT_TRUE(map.loadFromFile(file()));
    EXPECT_EQ(map.controlController(19), 21u);
    EXPECT_EQ(map.buttonController(40), 60u);
    EXPECT_EQ(map.buttonController(45), 61u);
    EXPECT_EQ(map.controlController(40), 40u);
    EXPECT_EQ(map.controlController(9), 9u);
}

// The cases are an empty path, a missing file, a folder and malformed XML.
TEST_F(CMidiMapTest, AFailedLoadLeavesTheIdentityNotTheMapBefore)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory);
    const auto bad = file().getSiblingFile(file().getFileNameWithoutExtension() + "-bad.xml");
    ASSERT_TRUE(bad.replaceWithText("this is not xml <<"));
    const juce::File cases[] = { juce::File(), folder.getChildFile("no-such-map.xml"), folder, bad };
    write("<Data mod_wheel=\"74\"/>");
    for (const auto& f : cases)
    {
        // The good map is reloaded before each bad case, so a reset to the identity tables is not
        // just the state left over from the case before.
        ASSERT_TRUE(map.loadFromFile(file()));
        EXPECT_FALSE(map.loadFromFile(f)) << f.getFullPathName();
        EXPECT_TRUE(map.snapshot() == CMidiMap::Tables::identity()) << f.getFullPathName();
    }
    bad.deleteFile();
}

TEST_F(CMidiMapTest, LearnMovesTheControllerAndUnassignsItsOldControl)
{
    // Controller 20 drove lfo1_waveform (id 20); it now drives lfo1_rate (id 19) alone. The old
    // entry must not fall to 0, which is bank select's controller.
    ASSERT_TRUE(map.learn(20, 19));
    EXPECT_EQ(map.controlController(19), 20u);
    EXPECT_EQ(map.controlController(20), CMidiMap::kUnassigned);
    EXPECT_EQ(map.controlController(0), 0u);

    // The unassigned entry reads back as itself.
    ASSERT_TRUE(map.saveToFile(file()));
    const auto xml = juce::parseXML(file());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("lfo1_rate"), "20");
    // An unassigned entry is written as 255 and read back as unassigned, so the re-read map
    // matches.
    EXPECT_EQ(xml->getStringAttribute("lfo1_waveform"), "255");
    juce::CriticalSection otherLock;
    CMidiMap reread { otherLock };
    ASSERT_TRUE(reread.loadFromFile(file()));
    EXPECT_TRUE(reread.snapshot() == map.snapshot());
}

TEST_F(CMidiMapTest, LearnRejectsControllersAndControlsOutOfRange)
{
    // Controllers outside 0 to 127 are refused, and so are control ids -1 and 255; none of them
    // may change the tables.
    const struct { int controller, id; } cases[] = { { -1, 19 }, { 128, 19 }, { 20, -1 }, { 20, 255 } };
    for (const auto& c : cases)
        EXPECT_FALSE(map.learn(c.controller, c.id)) << c.controller << " " << c.id;
    EXPECT_TRUE(map.snapshot() == CMidiMap::Tables::identity());
}

TEST_F(CMidiMapTest, SavingIntoAMissingFolderWritesNothing)
{
    // The parent folder does not exist, so the save must fail without creating it.
    const auto missing = file().getSiblingFile("halvexa-no-such-folder").getChildFile("Default.xml");
    EXPECT_FALSE(map.saveToFile(missing));
    EXPECT_FALSE(missing.exists());
}
