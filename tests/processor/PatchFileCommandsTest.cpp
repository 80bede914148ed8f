// The processor's program and bank file commands.

#include "core/bank/ProgramBankOps.h"
#include "processor/CHalvexa.h"
#include "processor/PatchDialogFolders.h"
#include "processor/ProcessWide.h"
#include "patches/ProgramFiles.h"
#include "support/RandomBytes.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// Fills a whole program from random bytes, then sets a fixed name so the name field is a
// terminated string.
CProgram randomProgram(uint32_t seed)
{
    CProgram p;
    std::memcpy(&p, randomProgramBytes(seed).data(), sizeof p);
    std::strcpy(p.name, "random");
    return p;
}

class PatchFileCommands : public ::testing::Test
{
protected:
    ScopedTestHome home;
    std::unique_ptr<CHalvexa> synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3,
                                                                 juce::PluginHostType::UnknownHost);
    juce::File files = home.home().getChildFile("files");
    juce::File banks = home.dataFolder().getChildFile("Banks");

    void SetUp() override { ASSERT_TRUE(files.createDirectory()); }

    // Writes p as a program file under files and returns it; each call with the same name
    // overwrites the previous file.
    juce::File programFile(const CProgram& p, const char* name = "p.fxp")
    {
        const auto f = files.getChildFile(name);
        EXPECT_EQ(writeProgramFile(f, p), PatchFileResult::ok);
        return f;
    }
    std::unique_ptr<CProgramBank> bankCopy() { return std::make_unique<CProgramBank>(synth->getBank()); }
    // Compares the processor's whole bank byte for byte, so any change outside the expected slot
    // fails.
    bool bankIs(const CProgramBank& b) { return std::memcmp(&b, &synth->getBank(), sizeof b) == 0; }
};
} // namespace

TEST_F(PatchFileCommands, LoadingAProgramFillsOnlyItsSlot)
{
    const auto p = randomProgram(1);
    auto expected = bankCopy();
    expected->programs[40] = p;
    EXPECT_EQ(synth->loadProgramFile(programFile(p), 40), PatchFileResult::ok);
    EXPECT_TRUE(bankIs(*expected));

    // Slots past the last program, negative slots and very large slots are all refused with
    // badSlot, and the bank check that follows shows none of them wrote anything.
    for (int slot : { 128, 255, -1, 100000 })
        EXPECT_EQ(synth->loadProgramFile(programFile(p), slot), PatchFileResult::badSlot);
    EXPECT_TRUE(bankIs(*expected));

    // A file holding only the first 100 bytes of a program is refused as tooShort, and slot 3
    // stays as it was.
    files.getChildFile("short.fxp").replaceWithData(&p, 100);
    EXPECT_EQ(synth->loadProgramFile(files.getChildFile("short.fxp"), 3), PatchFileResult::tooShort);
    EXPECT_TRUE(bankIs(*expected));

    synth->setCurrentProgram(9);
    // Loads into the current program, which is 9, set just before.
    EXPECT_EQ(synth->loadProgramFileIntoCurrent(programFile(p)), PatchFileResult::ok);
    EXPECT_EQ(std::memcmp(&synth->getCurrentProgramRecord(), &p, sizeof p), 0);
}

TEST_F(PatchFileCommands, ImportingALayerChangesExactlyThatLayer)
{
    const auto p = randomProgram(2);
    synth->setCurrentProgram(2);
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        auto expected = bankCopy();
        // The file's layer 0 always goes into the chosen layer; each pass builds its expectation
        // from the bank as the previous pass left it.
        expected->programs[2].layers[layer] = p.layers[0];
        EXPECT_EQ(synth->importLayerFromProgramFile(programFile(p), layer), PatchFileResult::ok);
        EXPECT_TRUE(bankIs(*expected)) << layer;
    }
    auto before = bankCopy();
    // 4 and -1 lie outside the layers and are refused without a change.
    EXPECT_EQ(synth->importLayerFromProgramFile(programFile(p), 4), PatchFileResult::badSlot);
    EXPECT_EQ(synth->importLayerFromProgramFile(programFile(p), -1), PatchFileResult::badSlot);
    EXPECT_TRUE(bankIs(*before));
}

TEST_F(PatchFileCommands, SavingToTheActiveBankRewritesItsSlot)
{
    synth->setCurrentProgram(5);
    synth->changeProgramName(5, "edited");
    synth->getCurrentProgramRecord().layers[1].Fil_Freq.value = 0.125f;
    // The active bank's file is found under Banks by its current name, and it must exist before
    // the save.
    const auto file = banks.getChildFile(processWide().currentBankName.get());
    ASSERT_TRUE(file.existsAsFile());
    ASSERT_EQ(synth->saveProgramToActiveBank(), PatchFileResult::ok);

    auto stored = std::make_unique<CProgramBank>();
    ASSERT_EQ(readBankFile(file, *stored), PatchFileResult::ok);
    // Slot 5 in the file is rewritten with the edited program, while slot 4 keeps the name the
    // processor holds.
    EXPECT_EQ(std::memcmp(&stored->programs[5], &synth->getCurrentProgramRecord(), sizeof(CProgram)), 0);
    EXPECT_STREQ(stored->programs[4].name, synth->getBank().programs[4].name);

    // Edit again, then take the stored copy back.
    synth->getCurrentProgramRecord().layers[1].Fil_Freq.value = 0.9f;
    // Reloading takes slot 5 back from the file, so the filter value returns from 0.9 to the
    // stored 0.125.
    ASSERT_EQ(synth->reloadProgramFromActiveBank(), PatchFileResult::ok);
    EXPECT_EQ(synth->getCurrentProgramRecord().layers[1].Fil_Freq.value, 0.125f);
}

TEST_F(PatchFileCommands, TheActiveBankIsFoundByNameAndNeverGuessed)
{
    // A bank added before the current one shifts the list; the save still goes to the right file.
    auto other = std::make_unique<CProgramBank>();
    initBank(*other);
    ASSERT_EQ(writeBankFile(banks.getChildFile("0 first.fxb"), *other), PatchFileResult::ok);
    synth->rescanBanks();
    const auto otherBefore = banks.getChildFile("0 first.fxb").loadFileAsString();
    synth->changeProgramName(0, "kept here");
    ASSERT_EQ(synth->saveProgramToActiveBank(), PatchFileResult::ok);
    // The save of program 0 leaves the other bank's file unchanged byte for byte.
    EXPECT_EQ(banks.getChildFile("0 first.fxb").loadFileAsString(), otherBefore);

    // Gone: nothing is written anywhere.
    const auto current = banks.getChildFile(processWide().currentBankName.get());
    ASSERT_TRUE(current.deleteFile());
    synth->rescanBanks();
    // With the current bank's file deleted and the banks rescanned, save and reload both report
    // noActiveBank, and the save does not create the file again.
    EXPECT_EQ(synth->saveProgramToActiveBank(), PatchFileResult::noActiveBank);
    EXPECT_EQ(synth->reloadProgramFromActiveBank(), PatchFileResult::noActiveBank);
    EXPECT_FALSE(current.exists());

    // No banks at all.
    ASSERT_TRUE(banks.getChildFile("0 first.fxb").deleteFile());
    synth->rescanBanks();
    // Once the last file is deleted, the scan finds no banks at all.
    ASSERT_EQ(processWide().numBanks, 0);
    EXPECT_EQ(synth->saveProgramToActiveBank(), PatchFileResult::noActiveBank);
}

TEST_F(PatchFileCommands, ARejectedActiveBankIsNotOverwritten)
{
    const auto file = banks.getChildFile(processWide().currentBankName.get());
    // The active bank's file now holds text that is not a bank; the save reports tooShort and
    // leaves the text in place.
    file.replaceWithText("not a bank any more");
    EXPECT_EQ(synth->saveProgramToActiveBank(), PatchFileResult::tooShort);
    EXPECT_EQ(file.loadFileAsString(), "not a bank any more");
    const auto before = bankCopy();
    // Reloading from the same file fails in the same way and leaves the bank unchanged.
    EXPECT_EQ(synth->reloadProgramFromActiveBank(), PatchFileResult::tooShort);
    EXPECT_TRUE(bankIs(*before));
}

TEST_F(PatchFileCommands, SavingToPresetsUsesALegalNameInsidePrograms)
{
    // A name with parent-folder parts, a colon and quotes is saved as "Bass Deep.fxp" inside
    // Presets/Programs, and nothing else appears in that tree.
    synth->changeProgramName(0, "../../Bass: \"Deep\"");
    ASSERT_EQ(synth->saveProgramToPresets(), PatchFileResult::ok);
    const auto programs = home.dataFolder().getChildFile("Presets").getChildFile("Programs");
    const auto saved = programs.getChildFile("Bass Deep.fxp");
    ASSERT_TRUE(saved.existsAsFile());
    EXPECT_EQ(programs.findChildFiles(juce::File::findFilesAndDirectories, true).size(), 1);
    CProgram back;
    ASSERT_EQ(readProgramFile(saved, back), PatchFileResult::ok);
    // The file holds the current program, which is program 0 here.
    EXPECT_EQ(std::memcmp(&back, &synth->getCurrentProgramRecord(), sizeof back), 0);
    // Saved again it is replaced.
    synth->getCurrentProgramRecord().layers[0].Amp_Gain.value = 0.25f;
    ASSERT_EQ(synth->saveProgramToPresets(), PatchFileResult::ok);
    ASSERT_EQ(readProgramFile(saved, back), PatchFileResult::ok);
    EXPECT_EQ(back.layers[0].Amp_Gain.value, 0.25f);
}

TEST_F(PatchFileCommands, ExportAndImportRememberTheirFolders)
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    // Before any dialog is used, program import, program export and bank import start in
    // Documents, and bank export starts in Banks.
    EXPECT_EQ(patchDialogStartFolder(PatchDialog::importProgram), documents);
    EXPECT_EQ(patchDialogStartFolder(PatchDialog::exportProgram), documents);
    EXPECT_EQ(patchDialogStartFolder(PatchDialog::exportBank), banks);
    EXPECT_EQ(patchDialogStartFolder(PatchDialog::importBank), documents);

    const auto exported = files.getChildFile("out.fxp");
    // true exports the current program and false the bank; each file has a fixed size.
    ASSERT_EQ(synth->exportPatchFile(exported, true), PatchFileResult::ok);
    EXPECT_EQ(exported.getSize(), 4076);
    // A program export moves only its own start folder, to the folder it wrote into.
    EXPECT_EQ(patchDialogStartFolder(PatchDialog::exportProgram), files);
    EXPECT_EQ(patchDialogStartFolder(PatchDialog::importProgram), documents);

    const auto bankOut = files.getChildFile("sub").getChildFile("out.fxb");
    ASSERT_TRUE(bankOut.getParentDirectory().createDirectory());
    ASSERT_EQ(synth->exportPatchFile(bankOut, false), PatchFileResult::ok);
    EXPECT_EQ(bankOut.getSize(), 515228);
    EXPECT_EQ(patchDialogStartFolder(PatchDialog::exportBank), banks) << "always starts in Banks";

    synth->setCurrentProgram(3);
    const auto p = randomProgram(3);
    // Importing a program replaces the current one, slot 3, and moves the import start folder to
    // the file's folder.
    ASSERT_EQ(synth->importProgram(programFile(p, "in.fxp")), PatchFileResult::ok);
    EXPECT_EQ(std::memcmp(&synth->getCurrentProgramRecord(), &p, sizeof p), 0);
    EXPECT_EQ(patchDialogStartFolder(PatchDialog::importProgram), files);
    const auto before = bankCopy();
    // An empty file stands for a cancelled dialog: the result is not ok and the bank is unchanged.
    EXPECT_NE(synth->importProgram(juce::File()), PatchFileResult::ok) << "cancelled";
    EXPECT_TRUE(bankIs(*before));
}
