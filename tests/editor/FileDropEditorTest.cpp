// Files dropped on a real editor over a real processor in a private HOME: program files written by
// the processor's own export, SysEx dumps, banks with their wave banks and WAV files, with the
// import operations' messages answered by a scripted dialog runner.

#include "editor/EditorRig.h"
#include "core/bank/ProgramBankOps.h"
#include "core/util/FixedName.h"
#include "patches/ProgramFiles.h"
#include "support/NordLead2Files.h"
#include "support/ScriptedDialogs.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// Counts change broadcasts from the processor; changeMessages reads and resets the count.
struct CountChanges : juce::ChangeListener
{
    int count = 0;
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
};

// A short 441 Hz sine, 16-bit mono.
void writeWav(const juce::File& file)
{
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    // A failed ASSERT in a void helper returns only from the helper, and the calling test goes on
    // with the failure recorded.
    ASSERT_TRUE(file.deleteFile());  // an output stream appends to an existing file
    juce::AudioBuffer<float> buffer(1, 4410);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample(0, i, 0.5f * float(std::sin(2.0 * M_PI * i / 100.0)));
    juce::WavAudioFormat wav;
    auto* out = new juce::FileOutputStream(file);
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(out, 44100.0, 1, 16, {}, 0));
    // The writer owns the stream only when it is created, so on failure the stream is deleted
    // here.
    if (writer == nullptr)
    {
        delete out;
        FAIL() << "cannot write " << file.getFullPathName();
    }
    // The writer is destroyed at the end of the function, which completes the file before the
    // caller reads it.
    writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
}

void writeBytes(const juce::File& file, const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
}

bool sameProgram(const CProgram& a, const CProgram& b)
{
    // Compares the raw bytes of the whole program, so any difference anywhere in the record counts
    // as a change.
    return std::memcmp(&a, &b, sizeof(CProgram)) == 0;
}

class FileDropEditor : public ::testing::Test
{
protected:
    ScriptedDialogs dialogs;
    // The empty step list writes no skin, so the editor uses its embedded pictures.
    editortest::Rig rig { 0, 1.0f, {} };
    // These references bind to the Rig's objects, so rig must be declared above them.
    CHalvexa& synth = *rig.synth;
    CHalvexaEditor& editor = *rig.editor;
    juce::File files = rig.home.home().getChildFile("files");
    juce::File data = rig.home.dataFolder();
    CountChanges changes;

    void SetUp() override
    {
        ASSERT_TRUE(files.createDirectory());
        synth.setDialogRunner(&dialogs);
        // A wave bank of one wave that no starter program names.
        writeWav(data.getChildFile("Waves").getChildFile("Drop.hwb").getChildFile("Cycle.wav"));
        synth.rescanBanks();
        // Dispatching the rescan's messages before the listener is added keeps them out of the
        // first change count.
        synth.dispatchPendingMessages();
        synth.addChangeListener(&changes);
    }

    void TearDown() override
    {
        synth.removeChangeListener(&changes);
        synth.setDialogRunner(nullptr);
    }

    int changeMessages()
    {
        synth.dispatchPendingMessages();
        // Dispatches the pending broadcasts, then returns the count and resets it to zero, so each
        // call counts only what happened since the previous call.
        return std::exchange(changes.count, 0);
    }

    // A program named name whose layer A plays the "Drop" wave bank's only wave.
    static CProgram droppedProgram(const char* name)
    {
        CProgram program;
        initProgram(program);
        writeFixedName(program.name, name);
        writeFixedName(program.layers[0].wave_bank_name, "Drop");
        writeFixedName(program.layers[0].wave_name, "Cycle");
        return program;
    }

    juce::File writeProgram(const char* name)
    {
        const auto file = files.getChildFile(juce::String(name) + ".fxp");
        // EXPECT is used rather than ASSERT because a fatal assertion cannot be used in a function
        // that returns a value.
        EXPECT_EQ(writeProgramFile(file, droppedProgram(name)), PatchFileResult::ok);
        return file;
    }

    // Drops the files as the desktop does: only when the editor is interested.
    bool drop(const juce::StringArray& paths)
    {
        // Returning false when the editor declines lets a test assert that the drop was accepted
        // at all.
        if (!editor.isInterestedInFileDrag(paths))
            return false;
        editor.filesDropped(paths, 40, 40);
        return true;
    }
    bool drop(const juce::File& file) { return drop(juce::StringArray { file.getFullPathName() }); }

    bool layerAPlaysTheDropWave()
    {
        auto& loader = synth.getWaveLoader(0);
        // Wave loader 0 belongs to layer A, which plays the Drop wave when its bank name is "Drop"
        // and a wave set has been loaded.
        return loader.getBankName() == "Drop" && loader.getWaveSet() != nullptr;
    }

    std::unique_ptr<CProgramBank> bankCopy() const { return std::make_unique<CProgramBank>(synth.getBank()); }

    // The programs that differ from an earlier copy of the bank.
    std::vector<int> changedPrograms(const CProgramBank& before) const
    {
        // The indices come out in ascending order, so they can be compared with a literal vector.
        std::vector<int> changed;
        for (int p = 0; p < kNumPrograms; ++p)
            if (!sameProgram(synth.getBank().programs[p], before.programs[p]))
                changed.push_back(p);
        return changed;
    }
};
} // namespace

TEST_F(FileDropEditor, ExportedProgramDroppedOnTheEditorReplacesTheCurrentProgramWithItsWaves)
{
    // The processor's own export of an edited program 0.
    synth.getCurrentProgramRecord() = droppedProgram("Exported Lead");
    synth.getCurrentProgramRecord().layers[0].Fil_Freq.value = 0.3125f;
    const CProgram exported = synth.getCurrentProgramRecord();
    const auto file = files.getChildFile("Exported Lead.fxp");
    ASSERT_EQ(synth.exportPatchFile(file, true), PatchFileResult::ok);

    // Switching to program 10 shows that the drop lands on the current program rather than on
    // program 0, which was exported.
    synth.setCurrentProgram(10);
    ASSERT_FALSE(layerAPlaysTheDropWave());
    const auto before = bankCopy();
    // Called here to discard the broadcasts caused by the export and the program switch.
    changeMessages();

    ASSERT_TRUE(drop(file));
    EXPECT_EQ(synth.getCurrentProgram(), 10);
    EXPECT_TRUE(sameProgram(synth.getBank().programs[10], exported));
    EXPECT_EQ(synth.getProgramName(10), "Exported Lead");
    EXPECT_TRUE(layerAPlaysTheDropWave()) << "the program's waves are loaded";
    EXPECT_GE(changeMessages(), 1) << "the editor is told";
    // Only program 10 changed, and it equals the exported program byte for byte.
    EXPECT_EQ(changedPrograms(*before), std::vector<int> { 10 });
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FileDropEditor, FolderNamedLikeAProgramIsRefused)
{
    const auto folder = files.getChildFile("Pads.fxp");
    ASSERT_TRUE(folder.createDirectory());
    // A folder with a program's extension and a file that does not exist are both refused.
    EXPECT_FALSE(editor.isInterestedInFileDrag({ folder.getFullPathName() }));
    EXPECT_FALSE(editor.isInterestedInFileDrag({ files.getChildFile("Missing.fxp").getFullPathName() }));
    ASSERT_TRUE(folder.deleteFile());  // writing a program never removes a folder in its way
    EXPECT_TRUE(editor.isInterestedInFileDrag({ writeProgram("Pads").getFullPathName() }));
}

TEST_F(FileDropEditor, SeveralProgramsStopAtTheLastProgram)
{
    synth.setCurrentProgram(126);
    const auto before = bankCopy();
    // The WAV path does not exist and is passed over. First and Second fill programs 126 and 127,
    // and Third has no program left after 127.
    ASSERT_TRUE(drop({ writeProgram("First").getFullPathName(), files.getChildFile("Skipped.wav").getFullPathName(),
                       writeProgram("Second").getFullPathName(), writeProgram("Third").getFullPathName() }));

    EXPECT_EQ(synth.getProgramName(126), "First");
    EXPECT_EQ(synth.getProgramName(127), "Second");
    EXPECT_EQ(changedPrograms(*before), (std::vector<int> { 126, 127 }));
    // The current program stays at 126, the first one written.
    EXPECT_EQ(synth.getCurrentProgram(), 126);
    EXPECT_TRUE(layerAPlaysTheDropWave()) << "the rewritten current program's waves are loaded";
}

TEST_F(FileDropEditor, SysExGoesIntoTheCurrentProgramOnce)
{
    synth.setCurrentProgram(10);
    const auto before = bankCopy();
    const auto solo = files.getChildFile("Solo.syx");
    writeBytes(solo, nl2_files::singleDump(nl2_files::hardwareValues(1)));
    changeMessages();

    ASSERT_TRUE(drop(solo));
    // The program takes the name Solo, which matches the file's name; in the next test the same
    // dump values are named One.
    EXPECT_EQ(synth.getProgramName(10), "Solo");
    EXPECT_EQ(changedPrograms(*before), std::vector<int> { 10 });
    EXPECT_GE(changeMessages(), 1);
}

TEST_F(FileDropEditor, SeveralSysExFilesStopAtTheLastProgram)
{
    synth.setCurrentProgram(127);
    const auto before = bankCopy();
    const auto one = files.getChildFile("One.syx"), two = files.getChildFile("Two.mid");
    writeBytes(one, nl2_files::singleDump(nl2_files::hardwareValues(1)));
    writeBytes(two, nl2_files::midiFile({ nl2_files::hardwareValues(2) }));

    // The .syx dump fills program 127, and the MIDI file has no program left after it.
    ASSERT_TRUE(drop({ one.getFullPathName(), two.getFullPathName() }));
    EXPECT_EQ(synth.getProgramName(127), "One");
    EXPECT_EQ(changedPrograms(*before), std::vector<int> { 127 });
}

TEST_F(FileDropEditor, WaveBankInstallsTheBankBesideItWithTheWaveBank)
{
    const auto from = files.getChildFile("download");
    auto bank = std::make_unique<CProgramBank>();
    initBank(*bank);
    writeFixedName(bank->programs[0].name, "Lead One");
    ASSERT_TRUE(from.createDirectory());
    ASSERT_EQ(writeBankFile(from.getChildFile("Lead.fxb"), *bank), PatchFileResult::ok);
    ASSERT_TRUE(from.getChildFile("Lead.hwb").replaceWithText("a wave bank archive"));

    // Dropping the wave bank installs the bank file of the same name beside it into Banks and the
    // wave bank into Waves, then loads the bank.
    ASSERT_TRUE(drop(from.getChildFile("Lead.hwb")));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(data.getChildFile("Banks/Lead.fxb").getSize(), from.getChildFile("Lead.fxb").getSize());
    EXPECT_EQ(data.getChildFile("Waves/Lead.hwb").loadFileAsString(), "a wave bank archive");
    EXPECT_EQ(synth.getProgramName(0), "Lead One");

    // A wave bank without its bank: the installation's own message, shown by the dialog runner.
    ASSERT_TRUE(from.getChildFile("Alone.hwb").replaceWithText("waves"));
    // Alone.fxb does not exist, so the install stops with a message and copies nothing into Waves.
    ASSERT_TRUE(drop(from.getChildFile("Alone.hwb")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Bank file not found");
    EXPECT_FALSE(data.getChildFile("Waves/Alone.hwb").exists());
}

TEST_F(FileDropEditor, WavFileGoesToTheUserWavesAndAClashIsReported)
{
    const auto wav = files.getChildFile("Kick.wav");
    writeWav(wav);
    ASSERT_TRUE(drop(wav));
    // A dropped WAV is copied into the User.hwb wave bank under its own name.
    EXPECT_EQ(data.getChildFile("Waves/User.hwb/Kick.wav").getSize(), wav.getSize());
    EXPECT_TRUE(dialogs.messages.empty());

    // A second drop of the same file finds Kick.wav already there and reports the clash through
    // the dialog runner.
    ASSERT_TRUE(drop(wav));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "File Already Exists");
    EXPECT_EQ(dialogs.messages[0].text, "The file Kick.wav already exists in the User.hwb folder.");

    // Two WAV files are not taken.
    EXPECT_FALSE(editor.isInterestedInFileDrag({ wav.getFullPathName(), wav.getFullPathName() }));
}

TEST_F(FileDropEditor, SoundFontIsAcceptedButImportsNothing)
{
    // The upper-case extension is still recognised.
    const auto font = files.getChildFile("Piano.SF2");
    ASSERT_TRUE(font.replaceWithText("not read"));
    const auto before = bankCopy();
    // Everything under Waves, files and folders, is recorded so the drop can be shown to add
    // nothing there.
    const auto waves = data.getChildFile("Waves").findChildFiles(juce::File::findFilesAndDirectories, true);
    changeMessages();

    ASSERT_TRUE(drop(font));
    EXPECT_TRUE(changedPrograms(*before).empty());
    EXPECT_EQ(data.getChildFile("Waves").findChildFiles(juce::File::findFilesAndDirectories, true).size(),
              waves.size());
    EXPECT_TRUE(dialogs.messages.empty());
    // Neither programs, waves, dialogs nor change broadcasts result from the drop.
    EXPECT_EQ(changeMessages(), 0);
}
