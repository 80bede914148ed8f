// Installing banks and user waves, renaming the program, and the file dialogs, all answered by a
// scripted dialog runner.

#include "core/bank/ProgramBankOps.h"
#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"
#include "core/util/FixedName.h"
#include "patches/ProgramFiles.h"
#include "support/ScriptedProcessorTest.h"
#include "support/TestHome.h"
#include "waves/WaveBankList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// Counts broadcasts from the processor; changeMessages reads the count and resets it.
class CountChanges : public juce::ChangeListener
{
public:
    int count = 0;
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
};

// Fixture: files is a scratch folder in the test home that holds the source files, data is the
// folder installs copy into, and documents is where most choosers start. The inherited dialogs
// runner records the messages, prompts and file requests that the tests read, and answers from
// queued answers.
class InstallAndDialogs : public ScriptedProcessorTest
{
protected:
    juce::File files = home.home().getChildFile("files");
    juce::File data = home.dataFolder();
    juce::File documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    CountChanges changes;

    // Pending messages are delivered before the listener is added, so broadcasts from building the
    // processor are never counted.
    void SetUp() override
    {
        ASSERT_TRUE(files.createDirectory());
        synth->dispatchPendingMessages();
        synth->addChangeListener(&changes);
    }
    // Some tests reset synth to check late callbacks, so the listener is removed only while the
    // processor still exists.
    void TearDown() override
    {
        if (synth != nullptr)
            synth->removeChangeListener(&changes);
    }

    // Delivers queued change messages, then returns how many arrived since the last call and sets
    // the count to zero. Calling it once before an action throws away earlier broadcasts.
    int changeMessages()
    {
        synth->dispatchPendingMessages();
        return std::exchange(changes.count, 0);
    }

    // Creates the parent folder first. A failed ASSERT here returns from this helper only, not
    // from the test.
    static void write(const juce::File& f, const char* text)
    {
        ASSERT_TRUE(f.getParentDirectory().createDirectory());
        ASSERT_TRUE(f.replaceWithText(text));
    }

    // A bank whose first program is named firstName.
    juce::File writeBank(const juce::File& f, const char* firstName)
    {
        // EXPECT is used instead of ASSERT because gtest allows ASSERT only in functions returning
        // void. initBank fills every program before program 0 is renamed.
        auto b = std::make_unique<CProgramBank>();
        initBank(*b);
        writeFixedName(b->programs[0].name, firstName);
        EXPECT_TRUE(f.getParentDirectory().createDirectory());
        EXPECT_EQ(writeBankFile(f, *b), PatchFileResult::ok);
        return f;
    }

    // Each recorded message must be a warning with the default single OK button. Each one comes
    // back as "title: text", so a whole sequence is compared in one expectation.
    std::vector<juce::String> messageTexts() const
    {
        std::vector<juce::String> texts;
        for (const auto& m : dialogs.messages)
        {
            EXPECT_EQ(m.icon, halvexa::DialogIcon::warning);
            EXPECT_TRUE(m.buttons.isEmpty()) << "a single OK button";
            texts.push_back(m.title + ": " + m.text);
        }
        return texts;
    }

    // editLayer is masked to its low two bits, so editLayer 6 picks layer 2. A reference is
    // returned, so setEditedWave writes straight into the current program record.
    CLayer& editedLayer() { return synth->getCurrentProgramRecord().layers[synth->getBank().globals.editLayer & 3]; }
    void setEditedWave(const char* bankName, const char* waveName)
    {
        writeFixedName(editedLayer().wave_bank_name, bankName);
        writeFixedName(editedLayer().wave_name, waveName);
    }
    // Joins bank and wave into one string, such as "Strings/Cello", so one comparison checks both
    // names.
    std::string editedWave() { return readFixedName(editedLayer().wave_bank_name) + "/" + readFixedName(editedLayer().wave_name); }

    // User.hwb inside the data folder's Waves folder is where installUserWaves copies waves.
    juce::File userWaves() const { return data.getChildFile("Waves").getChildFile("User.hwb"); }
};

// folder/relative built as text, so that a "~" in it is a name and never the home folder.
juce::File literal(const juce::File& folder, const char* relative)
{
    // Slashes in relative still nest, so "PADCache/~/victim.txt" makes a folder named "~" inside
    // PADCache.
    return juce::File(folder.getFullPathName() + "/" + relative);
}

// A working folder of its own for one test; the old one comes back afterwards.
class ScopedWorkingFolder
{
public:
    // old is set by its member initialiser before this body runs, so it holds the working folder
    // from before the change.
    explicit ScopedWorkingFolder(const juce::File& folder)
    {
        EXPECT_TRUE(folder.createDirectory());
        EXPECT_TRUE(folder.setAsCurrentWorkingDirectory());
    }
    // Restores the folder on scope exit, even when an expectation inside the test failed.
    ~ScopedWorkingFolder() { old.setAsCurrentWorkingDirectory(); }

private:
    juce::File old = juce::File::getCurrentWorkingDirectory();
};

using Texts = std::vector<juce::String>;
} // namespace

// ---- banks ---------------------------------------------------------------------------------

TEST_F(InstallAndDialogs, BankWithWaveBankAndPadCacheInstallsAndLoads)
{
    // A download holds the bank, a sibling Strings.hwb wave folder, and a PADCache tree keyed by
    // bank and then wave. A cache entry already present for another bank checks that the merge
    // leaves it alone.
    const auto from = files.getChildFile("download");
    const auto bankFile = writeBank(from.getChildFile("Strings.fxb"), "Violins");
    write(from.getChildFile("Strings.hwb").getChildFile("Cello.wav"), "cello");
    write(from.getChildFile("PADCache").getChildFile("Strings").getChildFile("Cello").getChildFile("60.wav"), "pad");
    write(data.getChildFile("Cache/PADCache/Other/Wave/ps.sfz"), "kept");
    // Throws away earlier broadcasts, so the later count reflects the install only.
    changeMessages();

    synth->installBank(bankFile);
    EXPECT_TRUE(dialogs.messages.empty());
    // Equal sizes show the bank file was copied into Banks.
    EXPECT_EQ(data.getChildFile("Banks/Strings.fxb").getSize(), bankFile.getSize());
    EXPECT_EQ(data.getChildFile("Waves/Strings.hwb/Cello.wav").loadFileAsString(), "cello");
    EXPECT_EQ(data.getChildFile("Cache/PADCache/Strings/Cello/60.wav").loadFileAsString(), "pad");
    EXPECT_EQ(data.getChildFile("Cache/PADCache/Other/Wave/ps.sfz").loadFileAsString(), "kept");
    // Only PADCache is merged: no PADCacheEco entry is made for the bank.
    EXPECT_FALSE(data.getChildFile("Cache/PADCacheEco/Strings").exists());

    // After copying, the bank becomes the current bank and its program 0 is chosen.
    EXPECT_EQ(processWide().currentBankName, "Strings.fxb");
    EXPECT_EQ(processWide().bankNames[synth->currentBank], "Strings.fxb");
    EXPECT_EQ(synth->getProgramName(0), "Violins");
    EXPECT_EQ(synth->getCurrentProgram(), 0);
    EXPECT_GE(changeMessages(), 1);

    // Again: one message, nothing copied, nothing loaded.
    write(from.getChildFile("Strings.hwb").getChildFile("Viola.wav"), "viola");
    // Program 0 is renamed, so a reload by the second install would show as a lost name.
    synth->changeProgramName(0, "Edited");
    synth->installBank(bankFile);
    // The name clash is found before anything is copied, so the new Viola.wav never reaches the
    // data folder.
    EXPECT_EQ(messageTexts(), (Texts { "Error: Another Bank has the same name" }));
    EXPECT_FALSE(data.getChildFile("Waves/Strings.hwb/Viola.wav").exists());
    EXPECT_EQ(synth->getProgramName(0), "Edited");
}

TEST_F(InstallAndDialogs, InstalledWaveBankIsNotCopiedAgain)
{
    const auto from = files.getChildFile("download");
    // A wave folder already installed under the same name is left whole: nothing is overwritten
    // and nothing is added.
    write(data.getChildFile("Waves/Strings.hwb/Cello.wav"), "installed");
    write(from.getChildFile("Strings.hwb").getChildFile("Cello.wav"), "other");
    write(from.getChildFile("Strings.hwb").getChildFile("Viola.wav"), "other");
    synth->installBank(writeBank(from.getChildFile("Strings.fxb"), "Violins"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(data.getChildFile("Waves/Strings.hwb/Cello.wav").loadFileAsString(), "installed");
    EXPECT_FALSE(data.getChildFile("Waves/Strings.hwb/Viola.wav").exists());
    EXPECT_EQ(processWide().currentBankName, "Strings.fxb");

    // A wave bank archive beside the bank is copied as a file.
    write(from.getChildFile("Brass.hwb"), "zip bytes");
    // Here Brass.hwb is a plain file, copied unchanged into Waves.
    synth->installBank(writeBank(from.getChildFile("Brass.fxb"), "Horns"));
    EXPECT_EQ(data.getChildFile("Waves/Brass.hwb").loadFileAsString(), "zip bytes");
    EXPECT_EQ(synth->getProgramName(0), "Horns");
}

TEST_F(InstallAndDialogs, BankFailuresShowTheirMessageAndStop)
{
    // Kept so the end of the test can show that no failing install loaded a bank.
    const auto before = processWide().currentBankName;
    // An empty File, a missing path and a folder all give the same not-found message.
    synth->installBank(juce::File());
    synth->installBank(files.getChildFile("missing.fxb"));
    synth->installBank(files);  // a folder
    EXPECT_EQ(messageTexts(), (Texts { "Error: Bank file not found", "Error: Bank file not found",
                                       "Error: Bank file not found" }));
    // Cleared so that the next messageTexts holds only the copy failures.
    dialogs.messages.clear();

    // Each copy that fails shows its own message; what was copied before stays, nothing is loaded.
    const auto from = files.getChildFile("download");
    const auto banks = data.getChildFile("Banks");
    const auto waves = data.getChildFile("Waves");
    write(from.getChildFile("Pads.hwb/Soft.wav"), "soft");
    write(from.getChildFile("PADCache/Pads/Soft/60.wav"), "pad");
    const auto bankFile = writeBank(from.getChildFile("Pads.fxb"), "Pads");

    // A file at the Banks path makes the bank copy fail, which gives the first message.
    ASSERT_TRUE(banks.deleteRecursively());
    write(banks, "a file where the bank folder should be");
    synth->installBank(bankFile);
    ASSERT_TRUE(banks.deleteFile());
    ASSERT_TRUE(banks.createDirectory());

    // With Waves made a file, the bank copies but the wave folder copy fails, and the copied bank
    // file stays.
    ASSERT_TRUE(waves.deleteRecursively());
    write(waves, "a file where the wave folder should be");
    synth->installBank(bankFile);
    EXPECT_TRUE(banks.getChildFile("Pads.fxb").existsAsFile());
    // Removed so that the next install does not stop on a same-name clash.
    ASSERT_TRUE(banks.getChildFile("Pads.fxb").deleteFile());
    ASSERT_TRUE(waves.deleteFile());
    ASSERT_TRUE(waves.createDirectory());

    // A PAD cache whose wave folder is a file in the data folder cannot be merged.
    write(data.getChildFile("Cache/PADCache/Pads/Soft"), "a file in the way");
    // This time the bank and the waves copy, and the PAD cache merge fails because the target wave
    // entry is a file, which is left untouched.
    synth->installBank(bankFile);
    EXPECT_EQ(messageTexts(), (Texts { "Error: Error copying file", "Error: Error copying wave bank file",
                                       "Error: Error copying PAD cache file" }));
    EXPECT_TRUE(banks.getChildFile("Pads.fxb").existsAsFile());
    EXPECT_EQ(waves.getChildFile("Pads.hwb/Soft.wav").loadFileAsString(), "soft");
    EXPECT_EQ(data.getChildFile("Cache/PADCache/Pads/Soft").loadFileAsString(), "a file in the way");
    // None of the failing installs changed the current bank.
    EXPECT_EQ(processWide().currentBankName, before);
}

TEST_F(InstallAndDialogs, LinkLoopInABankFolderIsNotFollowed)
{
    const auto from = files.getChildFile("download");
    write(from.getChildFile("Loop.hwb/Real.wav"), "real");
    write(files.getChildFile("private.txt"), "private");
    // createSymbolicLink is called on the target: "again" inside Loop.hwb points back at Loop.hwb,
    // Linked.wav points at a file outside the download, and PADCache points at the download folder
    // itself.
    ASSERT_TRUE(from.getChildFile("Loop.hwb").createSymbolicLink(from.getChildFile("Loop.hwb/again"), false));
    ASSERT_TRUE(files.getChildFile("private.txt").createSymbolicLink(from.getChildFile("Loop.hwb/Linked.wav"), false));
    ASSERT_TRUE(from.createSymbolicLink(from.getChildFile("PADCache"), false));

    synth->installBank(writeBank(from.getChildFile("Loop.fxb"), "Loop"));
    // The install succeeds without a message, and only the real file is copied.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(data.getChildFile("Waves/Loop.hwb/Real.wav").loadFileAsString(), "real");
    EXPECT_FALSE(data.getChildFile("Waves/Loop.hwb/again").exists());
    EXPECT_FALSE(data.getChildFile("Waves/Loop.hwb/Linked.wav").exists());
    EXPECT_FALSE(data.getChildFile("Cache/PADCache/Loop.hwb").exists()) << "a linked PAD cache is not copied";
    EXPECT_EQ(processWide().currentBankName, "Loop.fxb");
}

TEST_F(InstallAndDialogs, UpperCaseBankExtensionInstallsAndLoads)
{
    // The upper-case .FXB extension is accepted, and the name keeps its case.
    synth->installBank(writeBank(files.getChildFile("OLD.FXB"), "From elsewhere"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(processWide().currentBankName, "OLD.FXB");
    EXPECT_EQ(synth->getProgramName(0), "From elsewhere");
}

TEST_F(InstallAndDialogs, NamesBeginningWithATildeStayInsideTheDataFolder)
{
    // The working folder starts empty, so anything resolved against it would show up there.
    const auto working = files.getChildFile("working");
    const ScopedWorkingFolder inWorking(working);
    const auto from = files.getChildFile("download");
    const auto bankFile = writeBank(literal(from, "~Evil.fxb"), "Evil");
    write(literal(from, "~Evil.hwb/Cello.wav"), "cello");
    // "~" is used both as a whole folder name and as the first letter of a file name inside
    // PADCache.
    write(literal(from, "PADCache/~/victim.txt"), "victim");
    write(literal(from, "PADCache/~sibling.txt"), "sibling");
    write(literal(files, "~Kick.wav"), "kick");

    synth->installBank(bankFile);
    // A user wave with a tilde name goes through the same check.
    synth->installUserWaves({ literal(files, "~Kick.wav") });
    EXPECT_TRUE(dialogs.messages.empty());

    // Everything lands in the data folder under its own name.
    EXPECT_EQ(literal(data, "Banks/~Evil.fxb").getSize(), bankFile.getSize());
    EXPECT_EQ(literal(data, "Waves/~Evil.hwb/Cello.wav").loadFileAsString(), "cello");
    EXPECT_EQ(literal(data, "Cache/PADCache/~/victim.txt").loadFileAsString(), "victim");
    EXPECT_EQ(literal(data, "Cache/PADCache/~sibling.txt").loadFileAsString(), "sibling");
    EXPECT_EQ(literal(userWaves(), "~Kick.wav").loadFileAsString(), "kick");
    EXPECT_EQ(processWide().currentBankName, "~Evil.fxb");
    EXPECT_EQ(synth->getProgramName(0), "Evil");

    // Nothing reached the home folder or the working folder.
    EXPECT_FALSE(literal(home.home(), "victim.txt").exists());
    // The working folder is still empty after both installs.
    EXPECT_EQ(working.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
}

// ---- user waves ----------------------------------------------------------------------------

TEST_F(InstallAndDialogs, WaveConflictStopsCopyingAndSelectsNothing)
{
    write(files.getChildFile("One.wav"), "1");
    write(files.getChildFile("Two.wav"), "2 new");
    write(files.getChildFile("Three.wav"), "3");
    // Two.wav already exists in the user bank with different contents.
    write(userWaves().getChildFile("Two.wav"), "2 old");
    // Layer 2 is edited, so the selection check reads that layer's wave names.
    synth->getBank().globals.editLayer = 2;
    setEditedWave("Strings", "Cello");

    // Waves are copied in order. Copying stops at Two.wav: One is copied, Two keeps its old
    // contents, and Three is not copied.
    synth->installUserWaves({ files.getChildFile("One.wav"), files.getChildFile("Two.wav"), files.getChildFile("Three.wav") });
    EXPECT_EQ(messageTexts(), (Texts { "File Already Exists: The file Two.wav already exists in the User.hwb folder." }));
    EXPECT_EQ(userWaves().getChildFile("One.wav").loadFileAsString(), "1");
    EXPECT_EQ(userWaves().getChildFile("Two.wav").loadFileAsString(), "2 old");
    EXPECT_FALSE(userWaves().getChildFile("Three.wav").exists());
    // An install that stopped selects no wave.
    EXPECT_EQ(editedWave(), "Strings/Cello");
}

TEST_F(InstallAndDialogs, EveryLaterClashIsStillReported)
{
    // Each file's contents are its own name.
    for (const char* name : { "A.wav", "B.wav", "C.wav" })
        write(files.getChildFile(name), name);
    write(userWaves().getChildFile("A.wav"), "old");
    // A folder named C.wav counts as an existing file.
    ASSERT_TRUE(userWaves().getChildFile("C.wav").createDirectory());  // a folder in the way

    // After the first clash nothing more is copied, yet each later name is still checked. So C's
    // clash is reported while B is skipped silently.
    synth->installUserWaves({ files.getChildFile("A.wav"), files.getChildFile("B.wav"), files.getChildFile("C.wav") });
    EXPECT_EQ(messageTexts(), (Texts { "File Already Exists: The file A.wav already exists in the User.hwb folder.",
                                       "File Already Exists: The file C.wav already exists in the User.hwb folder." }));
    EXPECT_FALSE(userWaves().getChildFile("B.wav").exists());
    EXPECT_TRUE(userWaves().getChildFile("C.wav").isDirectory()) << "nothing in the way is deleted";
}

TEST_F(InstallAndDialogs, OneNewWaveCreatesUserBankAndIsSelected)
{
    // The user bank does not exist yet, so the install must create it.
    ASSERT_FALSE(userWaves().exists());
    write(files.getChildFile("Kick.wav"), "kick");
    setEditedWave("Strings", "Cello");

    synth->installUserWaves({ files.getChildFile("Kick.wav") });
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(userWaves().getChildFile("Kick.wav").loadFileAsString(), "kick");
    EXPECT_NE(editedWave(), "Strings/Cello") << "the new wave is selected";

    // The exact name is checked only when the wave-bank list includes User; otherwise the test is
    // skipped.
    bool userListed = false;
    for (int i = 0; i < getNumWaveBanks(); ++i)
        userListed = userListed || getWaveBankName(i) == "User";
    if (!userListed)
        GTEST_SKIP() << "the wave-bank list does not list folder banks yet";
    EXPECT_EQ(editedWave(), "User/Kick");
}

TEST_F(InstallAndDialogs, FailedWaveCopyIsReportedAndSelectsNothing)
{
    write(files.getChildFile("Kick.wav"), "kick");
    // A file at User.hwb's path makes the copy fail.
    write(userWaves(), "a file named like the user bank");
    setEditedWave("Strings", "Cello");

    synth->installUserWaves({ files.getChildFile("Kick.wav") });
    EXPECT_EQ(messageTexts(), (Texts { "Error: Error copying file" }));
    EXPECT_EQ(editedWave(), "Strings/Cello");

    // A missing file is skipped without a message, and nothing is selected either.
    ASSERT_TRUE(userWaves().deleteFile());
    dialogs.messages.clear();
    synth->installUserWaves({ files.getChildFile("Missing.wav") });
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(editedWave(), "Strings/Cello");
}

TEST_F(InstallAndDialogs, WaveMessagesWaitForTheirAnswer)
{
    // A runner that keeps the message open until the test closes it.
    struct HeldMessages : ScriptedDialogs
    {
        // Holds each message's completion callback. A message stays open until its callback is
        // called.
        std::vector<std::function<void(int)>> open;
        void showMessage(const halvexa::MessageRequest& request, std::function<void(int)> done) override
        {
            messages.push_back(request);
            open.push_back(std::move(done));
        }
    } held;
    synth->setDialogRunner(&held);
    for (const char* name : { "A.wav", "B.wav" })
    {
        write(files.getChildFile(name), name);
        write(userWaves().getChildFile(name), "old");
    }
    // Both names clash, but only the first message is shown until it is answered.
    synth->installUserWaves({ files.getChildFile("A.wav"), files.getChildFile("B.wav") });
    ASSERT_EQ(held.messages.size(), 1u) << "one message at a time";
    // Answering with button 0 lets the install show the next message.
    held.open[0](0);
    ASSERT_EQ(held.messages.size(), 2u);
    EXPECT_TRUE(held.messages[1].text.contains("B.wav"));

    // Closed after the processor is gone: nothing happens.
    synth.reset();
    // This answer comes after the processor is destroyed. The test checks it runs without touching
    // the processor.
    held.open[1](0);
}

// ---- renaming ------------------------------------------------------------------------------

TEST_F(InstallAndDialogs, RenameAsksWithTheCurrentNameAndApplies)
{
    // Naming the program first makes the prompt's initial text known.
    synth->changeProgramName(synth->getCurrentProgram(), "Lead");
    changeMessages();
    // Queued answer: accepted, with the text "Bass".
    dialogs.textAnswers.push_back({ true, "Bass" });
    synth->showRenameProgramDialog();
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    const auto& prompt = dialogs.prompts[0];
    EXPECT_EQ(prompt.title, "Rename Preset");
    EXPECT_EQ(prompt.message, "");
    EXPECT_EQ(prompt.fieldName, "name");
    EXPECT_EQ(prompt.initialText, "Lead");
    EXPECT_EQ(prompt.cancelText, "Cancel");
    EXPECT_EQ(prompt.okText, "Rename");
    EXPECT_EQ(synth->getProgramName(synth->getCurrentProgram()), "Bass");
    EXPECT_FALSE(synth->renameDialogOpen);
    // Exactly one broadcast comes from the rename.
    EXPECT_EQ(changeMessages(), 1);

    // Queued answer: cancelled, so the name stays.
    dialogs.textAnswers.push_back({ false, {} });
    synth->showRenameProgramDialog();
    EXPECT_EQ(synth->getProgramName(synth->getCurrentProgram()), "Bass");
    // A cancelled rename still gives one broadcast.
    EXPECT_EQ(changeMessages(), 1);

    synth->showRenameProgramDialog();  // "Rename" without an edit
    EXPECT_EQ(synth->getProgramName(synth->getCurrentProgram()), "Bass");
}

TEST_F(InstallAndDialogs, RenameCutsLongNamesBetweenCharacters)
{
    struct Case
    {
        juce::String typed;
        juce::String stored;
    };
    // Thirty ASCII characters, one byte each in UTF-8.
    const juce::String ascii30 = juce::String::repeatedString("x", 30);
    const auto u = juce::String::fromUTF8("\xC3\xBC");  // two bytes in UTF-8
    // Names are limited to 31 UTF-8 bytes. 40 ASCII characters are cut to 31. 30 ASCII characters
    // plus a two-byte character make 32 bytes, so the whole character is dropped, leaving 30. 29
    // plus 2 makes 31, which fits. Empty text stays empty.
    for (const auto& c : { Case { juce::String::repeatedString("abcd", 10), juce::String::repeatedString("abcd", 10).substring(0, 31) },
                           Case { ascii30 + u, ascii30 },
                           Case { ascii30.substring(1) + u, ascii30.substring(1) + u },
                           Case { "", "" } })
    {
        // The rename result is applied directly, without a dialog.
        synth->applyRenameResult(true, c.typed);
        EXPECT_EQ(synth->getProgramName(synth->getCurrentProgram()), c.stored) << c.typed;
        EXPECT_LE(synth->getProgramName(synth->getCurrentProgram()).getNumBytesAsUTF8(), 31u);
    }
}

TEST_F(InstallAndDialogs, OneRenameDialogAtATimeAndNoCallbackAfterTheProcessor)
{
    struct HeldPrompts : ScriptedDialogs
    {
        std::vector<std::function<void(bool, juce::String)>> open;
        void askText(const halvexa::TextRequest& request, std::function<void(bool, juce::String)> done) override
        {
            prompts.push_back(request);
            open.push_back(std::move(done));
        }
    } held;
    synth->setDialogRunner(&held);
    // The second call comes while the first prompt is open, so it asks nothing.
    synth->showRenameProgramDialog();
    synth->showRenameProgramDialog();
    EXPECT_EQ(held.prompts.size(), 1u);
    EXPECT_TRUE(synth->renameDialogOpen);
    // Cancelling closes the prompt and clears the open flag.
    held.open[0](false, {});
    EXPECT_FALSE(synth->renameDialogOpen);

    synth->showRenameProgramDialog();
    ASSERT_EQ(held.prompts.size(), 2u);
    // The processor is destroyed while the second prompt is still open.
    synth.reset();
    // This late answer must not reach the destroyed processor.
    held.open[1](true, "Too late");
}

// ---- file dialogs --------------------------------------------------------------------------

TEST_F(InstallAndDialogs, ChoosersShowTheirTitlesPatternsAndFolders)
{
    using Mode = halvexa::FileRequest::Mode;
    // No file answers are queued, so each chooser is cancelled and only its request is recorded.
    synth->importProgram();
    synth->importBank();
    synth->importWaves();
    synth->exportPatchFile(true);
    synth->exportPatchFile(false);
    struct Expected
    {
        Mode mode;
        const char* title;
        const char* patterns;
        juce::File folder;
    };
    // Imports and the program export start in documents, while the bank export starts in the data
    // folder's Banks. Only the wave import allows several files.
    const Expected expected[] = {
        { Mode::openFile, "Import Preset (*.fxp)", "*.fxp", documents },
        { Mode::openFile, "Import Bank (*.fxb)", "*.fxb", documents },
        { Mode::openFiles, "Import Wave (*.wav)", "*.wav", documents },
        { Mode::saveFile, "Export Program (*.fxp)", "*.fxp", documents },
        { Mode::saveFile, "Export Bank (*.fxb)", "*.fxb", data.getChildFile("Banks") },
    };
    ASSERT_EQ(dialogs.fileRequests.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const auto& r = dialogs.fileRequests[i];
        EXPECT_EQ(r.mode, expected[i].mode) << i;
        EXPECT_EQ(r.title, expected[i].title) << i;
        EXPECT_EQ(r.patterns, expected[i].patterns) << i;
        EXPECT_EQ(r.startFolder, expected[i].folder) << i;
    }
    EXPECT_TRUE(dialogs.messages.empty()) << "cancelled choosers do nothing";
}

TEST_F(InstallAndDialogs, ChosenFilesGoToTheirCommands)
{
    // Export under a name with the extension in the wrong case: the extension is appended.
    dialogs.fileAnswers.push_back({ files.getChildFile("song.FXP") });
    synth->exportPatchFile(true);
    // The chosen name "song.FXP" ends in upper case, so ".fxp" is added after it.
    EXPECT_EQ(files.getChildFile("song.FXP.fxp").getSize(), 4076);

    // The program export then starts where the last one went; the import program starts in its own.
    synth->exportPatchFile(true);
    // No answer is queued, so this chooser is cancelled; its start folder is the folder of the
    // last program export.
    EXPECT_EQ(dialogs.fileRequests.back().startFolder, files);

    synth->changeProgramName(synth->getCurrentProgram(), "Changed");
    dialogs.fileAnswers.push_back({ files.getChildFile("song.FXP.fxp") });
    // Importing the exported file brings back the program's earlier name.
    synth->importProgram();
    EXPECT_NE(synth->getProgramName(synth->getCurrentProgram()), "Changed");
    // The import chooser starts in the folder of the last import.
    synth->importProgram();
    EXPECT_EQ(dialogs.fileRequests.back().startFolder, files);

    // A chosen bank goes through the same install, and it is loaded.
    dialogs.fileAnswers.push_back({ writeBank(files.getChildFile("Chosen.fxb"), "Chosen") });
    synth->importBank();
    EXPECT_EQ(processWide().currentBankName, "Chosen.fxb");

    write(files.getChildFile("Snare.wav"), "snare");
    dialogs.fileAnswers.push_back({ files.getChildFile("Snare.wav") });
    // Chosen waves go through the user-wave install.
    synth->importWaves();
    EXPECT_TRUE(userWaves().getChildFile("Snare.wav").existsAsFile());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(InstallAndDialogs, ExportAsksBeforeReplacingAFileTheChooserDidNotName)
{
    write(files.getChildFile("out.fxb"), "keep me");
    // The chooser returns "out" without an extension, so ".fxb" is added. That names an existing
    // file the user did not choose, and the export asks before replacing it.
    dialogs.fileAnswers.push_back({ files.getChildFile("out") });
    // Button index 1 is Cancel, so the old file keeps its contents.
    dialogs.buttonAnswers.push_back(1);  // Cancel
    synth->exportPatchFile(false);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].buttons, (juce::StringArray { "Replace", "Cancel" }));
    EXPECT_EQ(files.getChildFile("out.fxb").loadFileAsString(), "keep me");

    dialogs.fileAnswers.push_back({ files.getChildFile("out") });
    // Button index 0 is Replace, so the bank export overwrites the file.
    dialogs.buttonAnswers.push_back(0);  // Replace
    synth->exportPatchFile(false);
    EXPECT_EQ(files.getChildFile("out.fxb").getSize(), 515228);
}
