/*
 * Tests how a processor chooses, writes and learns its MIDI controller map in the test home's MIDI
 * folder. The fixture creates that folder and writes files into it; each test builds processors
 * and checks the chosen map path, the map's tables and the files left on disk. config.xml's File
 * element names the map file, Default.xml holds the built-in map, and a learned assignment changes
 * the tables at once while Custom.xml is written later by the program thread, with a single error
 * dialog when that write fails.
 */
#include "processor/CHalvexa.h"
#include "support/ScriptedDialogs.h"
#include "support/TestHome.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace
{
std::unique_ptr<CHalvexa> makeProcessor()
{
    return std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_Standalone,
                                      juce::PluginHostType::UnknownHost);
}

class CHalvexaMidiMapTest : public ::testing::Test
{
protected:
    // Runs after both members are initialised; the folder must exist before put or any processor
    // uses it.
    CHalvexaMidiMapTest() { midi.createDirectory(); }

    // An ASSERT inside a helper returns only from the helper, so the calling test goes on after a
    // failed write.
    void put(const char* name, const juce::String& text) const
    {
        ASSERT_TRUE(midi.getChildFile(name).replaceWithText(text));
    }

    ScopedTestHome home;
    // Declared after home, and therefore initialised after it, so dataFolder already names the
    // test home.
    juce::File midi = home.dataFolder().getChildFile("MIDI");
};
} // namespace

TEST_F(CHalvexaMidiMapTest, BuildingAProcessorWritesTheBuiltInDefaultXml)
{
    // A Default.xml that differs from the built-in map is replaced when the processor is built,
    // and must then match the fixture byte for byte.
    put("Default.xml", "<Data mod_wheel=\"3\"/>");
    const auto p = makeProcessor();
    EXPECT_EQ(fileBytes(midi.getChildFile("Default.xml")), fileBytes(fixtureFile("midi/Default.xml")));
}

TEST_F(CHalvexaMidiMapTest, ADefaultXmlThatHoldsTheBuiltInMapIsNotRewritten)
{
    const auto file = midi.getChildFile("Default.xml");
    // Returns the file's inode number, or 0 when stat fails, so an unchanged number shows the file
    // was left in place.
    const auto inode = [&file] {
        struct stat info {};
        return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    makeProcessor();
    const auto written = inode();
    ASSERT_NE(written, ino_t(0));
    makeProcessor();
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(fileBytes(file), fileBytes(fixtureFile("midi/Default.xml")));
}

TEST_F(CHalvexaMidiMapTest, WithoutConfigXmlTheMapStaysTheIdentity)
{
    // Even with Custom.xml present, no map file is chosen without config.xml: the tables stay the
    // identity and the path is empty.
    put("Custom.xml", "<Data mod_wheel=\"74\"/>");
    const auto p = makeProcessor();
    EXPECT_TRUE(p->getMidiMap().snapshot() == CMidiMap::Tables::identity());
    EXPECT_TRUE(p->getMidiMapPath().isEmpty());
    EXPECT_FALSE(p->isNordLeadMap());
}

TEST_F(CHalvexaMidiMapTest, ConfigXmlChoosesTheMap)
{
    struct Case
    {
        const char* config;
        const char* expectedFile; // nullptr: no map file in use
        uint32_t modWheel;
        bool nordLead;
    };
    // A missing named file falls back to Default.xml with controller 1 for control 1, while
    // isNordLeadMap follows the requested name; a wrong root tag or text that is not XML chooses
    // no file at all.
    const Case cases[] = {
        { "<File name=\"Nord Lead 2.xml\"/>", "Nord Lead 2.xml", 20, true },
        { "<File name=\"Studio.xml\"/>", "Studio.xml", 30, false },
        { "<File name=\"Gone.xml\"/>", "Default.xml", 1, false },
        { "<File name=\"Nord Lead Gone.xml\"/>", "Default.xml", 1, true },
        { "<File/>", "Default.xml", 1, false },
        { "<Config name=\"Studio.xml\"/>", nullptr, 1, false },
        { "not xml at all", nullptr, 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.config);
        // Each case starts from the same two map files and its own config.xml.
        put("Nord Lead 2.xml", "<Data mod_wheel=\"20\"/>");
        put("Studio.xml", "<Data mod_wheel=\"30\"/>");
        put("config.xml", c.config);
        const auto p = makeProcessor();
        // An empty path is what a processor that uses no map file reports.
        EXPECT_EQ(p->getMidiMapPath(), c.expectedFile ? midi.getChildFile(c.expectedFile).getFullPathName() : "");
        EXPECT_EQ(p->getMidiMap().controlController(1), c.modWheel);
        EXPECT_EQ(p->isNordLeadMap(), c.nordLead);
    }
}

TEST_F(CHalvexaMidiMapTest, ChoosingAMapRecordsItsFileNameInConfigXml)
{
    put("Studio.xml", "<Data lfo1_rate=\"40\"/>");
    const auto p = makeProcessor();

    // A missing config.xml is created, so that the choice is kept.
    p->selectMidiMapFile(midi.getChildFile("Studio.xml"));
    // Control 19 reads back 40, the value Studio.xml gives lfo1_rate.
    EXPECT_EQ(p->getMidiMap().controlController(19), 40u);
    const auto config = juce::parseXML(midi.getChildFile("config.xml"));
    ASSERT_NE(config, nullptr);
    // Recorded in the same File form that the config cases above read.
    EXPECT_TRUE(config->hasTagName("File"));
    EXPECT_EQ(config->getStringAttribute("name"), "Studio.xml");

    // The next processor starts with it.
    const auto next = makeProcessor();
    EXPECT_EQ(next->getMidiMap().controlController(19), 40u);
    EXPECT_EQ(next->getMidiMapPath(), midi.getChildFile("Studio.xml").getFullPathName());
}

TEST_F(CHalvexaMidiMapTest, AForeignConfigXmlIsNotOverwritten)
{
    // A config.xml whose root is not File is left exactly as it was after a map is chosen.
    put("config.xml", "<Settings keep=\"me\"/>");
    const auto p = makeProcessor();
    p->selectMidiMapFile(midi.getChildFile("Default.xml"));
    EXPECT_EQ(midi.getChildFile("config.xml").loadFileAsString(), "<Settings keep=\"me\"/>");
}

TEST_F(CHalvexaMidiMapTest, LearnUpdatesTheTablesAtOnceAndCustomXmlFromTheProgramThread)
{
    const auto p = makeProcessor();
    p->learnTarget = p->getMidiMap().getDefaultController("lfo1_rate");
    p->armMidiLearn();
    const auto custom = midi.getChildFile("Custom.xml");
    {
        // As the block renderer does it: on the audio thread with the render lock held. The save
        // reads the map under that lock, so nothing is written while it is held.
        const juce::ScopedLock sl(p->getRenderLock());
        // Assignment returns true under the held lock, and no file appears while the lock is held.
        EXPECT_TRUE(p->assignLearnedController(20));
        EXPECT_FALSE(custom.exists());
    }
    EXPECT_EQ(p->learnArmed, 0);
    // Controller 20 now drives control 19, and control 20, which had controller 20 by identity,
    // becomes kUnassigned.
    EXPECT_EQ(p->getMidiMap().controlController(19), 20u);
    EXPECT_EQ(p->getMidiMap().controlController(20), CMidiMap::kUnassigned);

    // The program thread writes the file; no message is dispatched.
    p->waitForWaveLoads();
    ASSERT_TRUE(custom.exists());
    EXPECT_EQ(p->getMidiMapPath(), custom.getFullPathName());

    juce::CriticalSection lock;
    // A separate map with its own lock reads the file back; equal snapshots show that the whole
    // learned table was saved.
    CMidiMap reread { lock };
    ASSERT_TRUE(reread.loadFromFile(custom));
    EXPECT_TRUE(reread.snapshot() == p->getMidiMap().snapshot());
}

TEST_F(CHalvexaMidiMapTest, ALearnNotYetSavedIsSavedWhenTheProcessorGoes)
{
    auto p = makeProcessor();
    // Learning is not armed here, yet the assignment still succeeds.
    p->learnTarget = 19;
    {
        const juce::ScopedLock sl(p->getRenderLock());
        EXPECT_TRUE(p->assignLearnedController(21));
    }
    // The processor is destroyed right after the assignment, with no wait for the program thread;
    // Custom.xml must exist afterwards.
    p.reset();
    const auto xml = juce::parseXML(midi.getChildFile("Custom.xml"));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getIntAttribute("lfo1_rate"), 21);
    // Entries other than the learned one are written too.
    EXPECT_EQ(xml->getIntAttribute("lfo1_waveform"), 20);
    EXPECT_EQ(xml->getIntAttribute("lfo1_destination"), 255);
}

TEST_F(CHalvexaMidiMapTest, LearnWithoutATargetControlChangesNothing)
{
    const auto p = makeProcessor();
    // A name with no control gives a target that matches nothing: the assignment fails, learning
    // is disarmed, the tables stay the identity and no save is waiting.
    p->learnTarget = p->getMidiMap().getDefaultController("no_such_control");
    p->learnArmed = 1;
    {
        const juce::ScopedLock sl(p->getRenderLock());
        EXPECT_FALSE(p->assignLearnedController(20));
    }
    EXPECT_EQ(p->learnArmed, 0);
    EXPECT_TRUE(p->getMidiMap().snapshot() == CMidiMap::Tables::identity());
    // False means no learned map is waiting to be saved.
    EXPECT_FALSE(p->saveLearnedMidiMap());
}

TEST_F(CHalvexaMidiMapTest, ALearnedMapThatCannotBeSavedStaysWaitingAndTheUserIsToldOnce)
{
    ScriptedDialogs dialogs;
    auto p = makeProcessor();
    p->setDialogRunner(&dialogs);
    // Messages posted before the marker are served before it: once it has run, every warning
    // posted so far has been shown.
    const auto serveMessagesPostedSoFar = [] {
        auto served = std::make_shared<std::atomic<bool>>(false);
        juce::MessageManager::callAsync([served] { *served = true; });
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;  // only against a hang
        while (!*served && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        return served->load();
    };

    // A file where the "MIDI" folder was: nothing can be saved there.
    ASSERT_TRUE(midi.deleteRecursively());
    ASSERT_TRUE(midi.replaceWithText("in the way"));
    p->learnTarget = 19;
    {
        const juce::ScopedLock sl(p->getRenderLock());
        EXPECT_TRUE(p->assignLearnedController(21));
    }
    // By now the program thread has tried the save and failed.
    p->waitForWaveLoads();  // the program thread tried to save it
    ASSERT_TRUE(serveMessagesPostedSoFar());
    // Exactly one error dialog, and it names Custom.xml.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Error");
    EXPECT_TRUE(dialogs.messages[0].text.contains("Custom.xml")) << dialogs.messages[0].text;
    EXPECT_EQ(p->getMidiMap().controlController(19), 21u) << "the learned map stays in use";
    // A failed save leaves the map path where it was.
    EXPECT_FALSE(p->getMidiMapPath().endsWith("Custom.xml"));

    // Still waiting; a second failure says nothing more.
    EXPECT_TRUE(p->saveLearnedMidiMap());
    ASSERT_TRUE(serveMessagesPostedSoFar());
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // Once the folder is back, the waiting map is saved.
    ASSERT_TRUE(midi.deleteFile() && midi.createDirectory());
    // Succeeds once the folder is back; a further call returns false because nothing is waiting
    // any more.
    EXPECT_TRUE(p->saveLearnedMidiMap());
    EXPECT_TRUE(p->getMidiMapPath().endsWith("Custom.xml"));
    EXPECT_FALSE(p->saveLearnedMidiMap()) << "saved once";
    const auto xml = juce::parseXML(midi.getChildFile("Custom.xml"));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getIntAttribute("lfo1_rate"), 21);
    p->setDialogRunner(nullptr);
}
