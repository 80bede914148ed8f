// The processor's Nord Lead 2 commands: imports into the edited layer of consecutive programs,
// exports of the current program and bank, and the three dialogs.

#include "DispatchFixture.h"

#include "core/bank/ProgramBankOps.h"
#include "patches/NordLead2Sysex.h"
#include "support/NordLead2Files.h"
#include "support/ScriptedProcessorTest.h"

#include <cstring>

namespace
{
// Reads the whole file into a byte vector, so a written export can be compared with the encoder's
// bytes in one EXPECT_EQ.
std::vector<uint8_t> fileBytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    const auto* p = static_cast<const uint8_t*>(block.getData());
    return { p, p + block.getSize() };
}

// Counts change broadcasts, so a test can check that exactly one notification reaches a listener.
struct CountingChangeListener : juce::ChangeListener
{
    int changes = 0;
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++changes; }
};

class NordLead2Commands : public ScriptedProcessorTest
{
protected:
    // Each test writes its input files into this folder under the test home; SetUp creates it and
    // stops the test at once if it cannot.
    juce::File files = home.home().getChildFile("files");
    juce::File documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);

    void SetUp() override { ASSERT_TRUE(files.createDirectory()); }

    // Writes the bytes under the given name in files, replacing any earlier file, and returns it;
    // a failed write is reported but the test goes on.
    juce::File write(const char* name, const std::vector<uint8_t>& bytes)
    {
        const auto f = files.getChildFile(name);
        EXPECT_TRUE(f.replaceWithData(bytes.data(), bytes.size()));
        return f;
    }
    // Builds count programs of hardware values from consecutive seeds, so seed 10 with count 2
    // uses seeds 10 and 11, and programs(10, 1)[0] equals programs(10, 2)[0].
    static std::vector<nl2_files::Values> programs(uint32_t seed, int count)
    {
        std::vector<nl2_files::Values> v;
        for (int i = 0; i < count; ++i)
            v.push_back(nl2_files::hardwareValues(seed + uint32_t(i)));
        return v;
    }
    // The layer an import of these values makes, with the given on byte.
    static CLayer importedLayer(const nl2_files::Values& v, uint8_t active)
    {
        CLayer l;
        // Zeroing first gives every byte, padding included, a known value before initLayer and the
        // import fill in the rest.
        std::memset(&l, 0, sizeof l);
        initLayer(l);
        // The on byte is set before the import, because an import is expected to keep each layer's
        // existing Layer_Active.
        l.Layer_Active = active;
        nord_lead2::importValues(l, v.data(), nord_lead2::kNumValues);
        nord_lead2::applyImportSettings(l);
        return l;
    }
    // Compares the bank's layer byte for byte with expected, after copying in the fields the
    // import is not expected to set, so only the imported values and the on byte decide the
    // result.
    bool layerIs(int program, int layer, const CLayer& expected)
    {
        const CLayer& l = synth->getBank().programs[program].layers[layer];
        // Padding and the bytes initLayer keeps came from the processor's own bank.
        CLayer e = expected;
        std::memcpy(e.pad0, l.pad0, sizeof e.pad0);
        e.Last_Note = l.Last_Note;
        e.Aftertouch_Source = l.Aftertouch_Source;
        e.Key_Split = l.Key_Split;
        e.Key_Low = l.Key_Low;
        e.Key_High = l.Key_High;
        e.Gate_Speed = l.Gate_Speed;
        return std::memcmp(&l, &e, sizeof e) == 0;
    }
    // Writes the edited-layer byte directly with no range check, so tests can also store values
    // above 3.
    void setEditLayer(int layer) { synth->getBank().globals.editLayer = uint8_t(layer); }
};
} // namespace

TEST_F(NordLead2Commands, ImportFillsTheEditedLayerOfConsecutivePrograms)
{
    const auto v = programs(1, 3);
    const auto file = write("Strings.v2.syx", nl2_files::bankDump(v));
    // Layer 2 is edited, so only layer 2 of each target program takes imported values.
    setEditLayer(2);
    // Program 127's layer 1 is turned on so the targets' on bytes differ; the import must keep
    // each one as it was.
    synth->getBank().programs[127].layers[1].Layer_Active = 1;
    // A copy of the whole bank before the import, which the later checks compare against.
    const auto before = std::make_unique<CProgramBank>(synth->getBank());

    // Three programs from slot 126 run past the last slot and wrap: 126, 127, then 0, which is the
    // targets list below.
    EXPECT_EQ(synth->importNordLead2File(file, 126), 3);
    const int targets[] = { 126, 127, 0 };
    for (int n = 0; n < 3; ++n)
    {
        const int p = targets[n];
        // Each target takes its name from the file name up to its first dot, "Strings" from
        // "Strings.v2.syx".
        EXPECT_STREQ(synth->getBank().programs[p].name, "Strings") << p;
        for (int layer = 0; layer < kNumLayers; ++layer)
        {
            const uint8_t active = before->programs[p].layers[layer].Layer_Active;
            EXPECT_EQ(synth->getBank().programs[p].layers[layer].Layer_Active, active);
            if (layer == 2)
                EXPECT_TRUE(layerIs(p, layer, importedLayer(v[size_t(n)], active))) << p;
            else
            {
                // Every other layer of a target is expected to be its former contents passed
                // through initLayer, so the import resets those layers rather than leaving them as
                // they were.
                CLayer fresh = before->programs[p].layers[layer];
                initLayer(fresh);
                EXPECT_TRUE(layerIs(p, layer, fresh)) << p << " " << layer;
            }
        }
    }
    // Programs 1 to 125 lie outside the wrapped run and must be unchanged to the byte.
    for (int p = 1; p < 126; ++p)
        EXPECT_EQ(std::memcmp(&synth->getBank().programs[p], &before->programs[p], sizeof(CProgram)), 0) << p;

    // The edited layer byte is taken modulo 4, as everywhere.
    setEditLayer(5);
    // With 5 stored, the edited layer is 5 % 4 = 1; program 40's layer 1 is then expected with on
    // byte 0, kept from the bank.
    EXPECT_EQ(synth->importNordLead2File(write("one.syx", nl2_files::singleDump(v[0])), 40), 1);
    EXPECT_TRUE(layerIs(40, 1, importedLayer(v[0], 0)));
}

TEST_F(NordLead2Commands, ImportReloadsTheWavesAndTellsTheEditor)
{
    // The current program's first layer names a wave that is loaded before the import, so the test
    // can see the import drop it.
    auto& layer = synth->getCurrentProgramRecord().layers[0];
    std::strcpy(layer.wave_bank_name, "Old Bank");
    std::strcpy(layer.wave_name, "Old Wave");
    synth->loadProgramWaves();
    ASSERT_EQ(CHalvexaTestAccess::loadedWaveName(*synth, 0), "Old Wave");

    CountingChangeListener listener;
    synth->addChangeListener(&listener);
    EXPECT_EQ(synth->importNordLead2File(write("p.syx", nl2_files::singleDump(programs(2, 1)[0])),
                                         synth->getCurrentProgram()),
              1);
    // Right after the import the loaded name for layer 0 is empty, so the old wave is no longer
    // loaded.
    EXPECT_EQ(CHalvexaTestAccess::loadedWaveName(*synth, 0), "");
    // The listener count is read only after pending messages are dispatched, and one import must
    // give exactly one change.
    synth->dispatchPendingMessages();
    EXPECT_EQ(listener.changes, 1);
    synth->removeChangeListener(&listener);
}

TEST_F(NordLead2Commands, FilesThatCannotBeReadChangeNothing)
{
    const auto before = std::make_unique<CProgramBank>(synth->getBank());
    // A missing file, a folder and a device file each give 0 programs imported.
    const juce::File unreadable[] = { files.getChildFile("missing.syx"), files, juce::File("/dev/zero") };
    for (const auto& f : unreadable)
        EXPECT_EQ(synth->importNordLead2File(f, 0), 0) << f.getFullPathName();
    // A short message that yields no program also returns 0, and the memcmp that follows checks
    // that none of these attempts touched the bank.
    EXPECT_EQ(synth->importNordLead2File(write("none.syx", { 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7 }), 0), 0);
    EXPECT_EQ(std::memcmp(before.get(), &synth->getBank(), sizeof(CProgramBank)), 0);
}

TEST_F(NordLead2Commands, ExportsWriteTheEditedLayer)
{
    // Each program's layer 3 gets its own filter value, p / 127, so the exported bytes show which
    // program and which layer were written.
    setEditLayer(3);
    for (int p = 0; p < kNumPrograms; ++p)
        synth->getBank().programs[p].layers[3].Fil_Freq.value = float(p) / 127.0f;
    const auto program = files.getChildFile("p.syx");
    // Slot numbers wrap at 128: 130 - 128 = 2.
    ASSERT_EQ(synth->writeNordLead2Program(program, 130), PatchFileResult::ok);  // program 2
    EXPECT_EQ(fileBytesOf(program), nord_lead2::encodeProgram(synth->getBank().programs[2].layers[3]));

    const auto bank = files.getChildFile("b.syx");
    ASSERT_EQ(synth->writeNordLead2Bank(bank, 50), PatchFileResult::ok);
    // The bank export starts at the given program, 50, and takes layer 3, the edited one, from
    // each program.
    EXPECT_EQ(fileBytesOf(bank), nord_lead2::encodeBank(synth->getBank(), 50, 3));
    // The bank file has a fixed size whatever program it starts at.
    EXPECT_EQ(bank.getSize(), 109 * 139);

    // A target whose folders do not exist gives cannotWrite.
    EXPECT_EQ(synth->writeNordLead2Program(files.getChildFile("no/such/folder/p.syx"), 0),
              PatchFileResult::cannotWrite);
}

TEST_F(NordLead2Commands, ImportDialogTakesSeveralFilesIntoConsecutivePrograms)
{
    const auto a = write("a.syx", nl2_files::bankDump(programs(10, 2)));
    const auto b = write("b.mid", nl2_files::midiFile(programs(20, 1)));
    synth->setCurrentProgram(10);

    // An empty answer stands for a cancelled chooser; the bank copy then shows that nothing
    // changed.
    dialogs.fileAnswers.push_back({});  // cancelled
    const auto before = std::make_unique<CProgramBank>(synth->getBank());
    synth->importNordLead2();
    EXPECT_EQ(std::memcmp(before.get(), &synth->getBank(), sizeof(CProgramBank)), 0);

    dialogs.fileAnswers.push_back({ a, b });
    synth->importNordLead2();
    // One request was recorded for the cancelled dialog and one for this one.
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    const auto& request = dialogs.fileRequests.back();
    EXPECT_EQ(request.mode, halvexa::FileRequest::Mode::openFiles);
    EXPECT_EQ(request.title, "Import Nord Lead 2 (*.syx, *.ngf, *.mid)");
    EXPECT_EQ(request.patterns, "*.syx;*.ngf;*.mid");
    EXPECT_EQ(request.startFolder, documents);

    // File 0 starts at the current program, file 1 one program later (over file 0's second).
    EXPECT_STREQ(synth->getBank().programs[10].name, "a");
    // File b's only program replaces file a's second one in slot 11, and both slots take their
    // names from their files.
    EXPECT_STREQ(synth->getBank().programs[11].name, "b");
    EXPECT_TRUE(layerIs(10, 0, importedLayer(programs(10, 1)[0], 1)));
    EXPECT_TRUE(layerIs(11, 0, importedLayer(programs(20, 1)[0], 1)));
    // Slot 12 lies beyond both imports and keeps its name.
    EXPECT_STREQ(synth->getBank().programs[12].name, "---");

    // The start folder stays Documents.
    dialogs.fileAnswers.push_back({});
    synth->importNordLead2();
    // The start folder does not follow the folder the imported files came from.
    EXPECT_EQ(dialogs.fileRequests.back().startFolder, documents);
}

TEST_F(NordLead2Commands, ExportDialogsAppendTheExtensionAndRememberTheirFolders)
{
    synth->setCurrentProgram(7);
    // The expected program bytes are taken from program 7's layer 0 before any export runs.
    const auto expectedProgram = nord_lead2::encodeProgram(synth->getBank().programs[7].layers[0]);

    struct Case { bool program; const char* title; };
    // Program and bank exports go through the same steps and are told apart only by the program
    // flag.
    for (const Case c : { Case { true, "Export SysEx Program (*.syx)" }, Case { false, "Export SysEx Bank (*.syx)" } })
    {
        const auto folder = files.getChildFile(c.program ? "programs" : "banks");
        ASSERT_TRUE(folder.createDirectory());
        auto run = [&] { c.program ? synth->exportSysExProgram() : synth->exportSysExBank(); };

        // A name without an extension is saved as Lead.syx.
        dialogs.fileAnswers.push_back({ folder.getChildFile("Lead") });
        run();
        const auto& request = dialogs.fileRequests.back();
        EXPECT_EQ(request.mode, halvexa::FileRequest::Mode::saveFile);
        EXPECT_EQ(request.title, c.title);
        EXPECT_EQ(request.patterns, "*.syx");
        // In the bank pass this still expects Documents even though the program pass saved
        // elsewhere, so each dialog keeps its own folder.
        EXPECT_EQ(request.startFolder, documents);
        const auto written = folder.getChildFile("Lead.syx");
        ASSERT_TRUE(written.existsAsFile());
        // The bank export starts at the current program, 7, and takes layer 0.
        EXPECT_EQ(fileBytesOf(written), c.program ? expectedProgram : nord_lead2::encodeBank(synth->getBank(), 7, 0));

        // Next time the dialog starts where the last file went; a name with ".syx" is kept.
        dialogs.fileAnswers.push_back({ folder.getChildFile("Other.syx") });
        run();
        EXPECT_EQ(dialogs.fileRequests.back().startFolder, folder);
        EXPECT_TRUE(folder.getChildFile("Other.syx").existsAsFile());
        EXPECT_FALSE(folder.getChildFile("Other.syx.syx").exists());

        // "Lead" again: the chooser asked about "Lead", not about the existing "Lead.syx".
        ASSERT_TRUE(written.replaceWithText("keep"));
        dialogs.fileAnswers.push_back({ folder.getChildFile("Lead") });
        // Button answers are used in order: 1 cancels, so the file keeps "keep", and 0 below
        // replaces it.
        dialogs.buttonAnswers.push_back(1);  // Cancel
        run();
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().title, "File Already Exists");
        EXPECT_EQ(written.loadFileAsString(), "keep");
        dialogs.fileAnswers.push_back({ folder.getChildFile("Lead") });
        dialogs.buttonAnswers.push_back(0);  // Replace
        run();
        EXPECT_NE(written.loadFileAsString(), "keep");

        // Cancelled: nothing.
        const auto asked = dialogs.messages.size();
        dialogs.fileAnswers.push_back({});
        run();
        EXPECT_EQ(dialogs.messages.size(), asked);
    }
}
