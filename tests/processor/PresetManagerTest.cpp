// The preset manager: default presets, the listing, saving under a name (with its dialogs),
// refused names, failed writes and deletion.

#include "processor/CHalvexa.h"
#include "patches/DefaultSectionPresets.h"
#include "patches/PresetFile.h"
#include "processor/PresetManager.h"
#include "patches/SectionPresetKinds.h"
#include "support/ScriptedProcessorTest.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class PresetManagerTest : public ScriptedProcessorTest
{
protected:
    // Defaults live in this folder's Layer subfolder, and user presets in Zone/<kind>.
    juce::File presets = home.dataFolder().getChildFile("Presets");


    PresetManager& manager() { return synth->getPresetManager(); }
    // The folder for a kind's user presets, such as Zone/GATE.
    juce::File zone(const char* kind) { return presets.getChildFile("Zone").getChildFile(kind); }

    // name (default flag) of every listed preset of a kind, in list order.
    std::vector<std::string> listed(const char* kind)
    {
        std::vector<std::string> names;
        // getName() gives the kind and name gives the preset's own name; defaults get a trailing
        // "*", so "LFO1*" is the LFO1 default.
        for (const auto& p : manager().getPresets())
            if (p->getName() == kind)
                names.push_back(p->name.toStdString() + (p->isDefault ? "*" : ""));
        return names;
    }

    CLayer& editedLayer()
    {
        // The layer that the edit-layer byte picks in the current program, which is what a save
        // writes.
        return synth->getCurrentProgramRecord().layers[synth->getBank().globals.editLayer];
    }
};
} // namespace

TEST_F(PresetManagerTest, EveryKindGetsItsDefaultFromAnInitialisedLayer)
{
    // Before any scan or save, the list holds only defaults, one per kind, each named like its
    // kind.
    std::vector<std::string> kinds;
    for (const auto& p : manager().getPresets())
    {
        EXPECT_TRUE(p->isDefault);
        EXPECT_EQ(p->name, p->getName());
        kinds.push_back(p->getName().toStdString());
    }
    // The tests pair kind numbers with this order: 2 is MOD, 3 OSC, 5 AMP, 7 DELAY, 8 GATE and 10
    // WAVE_GATE.
    EXPECT_EQ(kinds, (std::vector<std::string> { "LFO1", "LFO2", "MOD", "OSC", "PAN", "AMP", "FILTER", "DELAY",
                                                 "GATE", "MOD_GATE", "WAVE_GATE" }));
    for (int kind = 0; kind < kNumPresetKinds; ++kind)
    {
        // Each default is the file Layer/<kind>.xml, and its bytes must equal those written for
        // that kind's default preset.
        const auto file = presets.getChildFile("Layer").getChildFile(createSectionPreset(kind)->getName() + ".xml");
        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes)) << kind;
        EXPECT_EQ(bytes, presetFileBytes(*makeDefaultSectionPreset(kind))) << kind;
    }
    // Kind 5 is AMP, and its default must carry these two attribute values.
    const auto amp = makeDefaultSectionPreset(5);
    EXPECT_EQ(amp->getStringAttribute("amp_sustain_0_"), "1");
    EXPECT_EQ(amp->getStringAttribute("amp_decay_0_"), "0.2");

    // An existing default, even the user's own, stays.
    const auto lfo = presets.getChildFile("Layer").getChildFile("LFO1.xml");
    // A default file edited by the user survives a second install with its text unchanged.
    lfo.replaceWithText("<settings lfo1_rate_0_=\"0.75\"/>");
    installDefaultSectionPresets(presets);
    EXPECT_EQ(lfo.loadFileAsString(), "<settings lfo1_rate_0_=\"0.75\"/>");
}

// A new processor makes the folders and defaults but reads no preset file: the list is read when
// it is first wanted (a section menu rescans anyway), so a file added meanwhile is in it.
TEST_F(PresetManagerTest, TheFilesAreReadWhenTheListIsFirstWanted)
{
    for (const char* kind : { "LFO1", "WAVE_GATE" })
        EXPECT_TRUE(zone(kind).isDirectory()) << kind;
    EXPECT_TRUE(presets.getChildFile("Layer").getChildFile("OSC.xml").existsAsFile());
    // Written after the processor was created but before the list was first read, and still
    // listed.
    zone("LFO1").getChildFile("late.xml").replaceWithText("<settings/>");
    EXPECT_EQ(listed("LFO1"), (std::vector<std::string> { "LFO1*", "late" }));
    EXPECT_EQ(manager().getZoneFolder(), presets.getChildFile("Zone"));
}

TEST_F(PresetManagerTest, ListingPutsTheDefaultFirstThenFilesByPath)
{
    const auto lfo = zone("LFO1");
    // The cases are mixed-case names, an uppercase extension, broken XML, a non-.xml file, a
    // subfolder, a folder named like a preset, and a root element other than settings.
    lfo.getChildFile("b.xml").replaceWithText("<settings/>");
    lfo.getChildFile("A.xml").replaceWithText("<settings lfo1_rate_0_=\"0.5\"/>");
    lfo.getChildFile("C.XML").replaceWithText("<settings/>");
    lfo.getChildFile("broken.xml").replaceWithText("<settings");
    lfo.getChildFile("notes.txt").replaceWithText("<settings/>");
    lfo.getChildFile("sub").createDirectory();
    lfo.getChildFile("sub").getChildFile("deep.xml").replaceWithText("<settings/>");
    lfo.getChildFile("folder.xml").createDirectory();
    zone("OSC").getChildFile("x.y.xml").replaceWithText("<other osc_mode=\"3\"/>");

    manager().scanPresets();
    // The default comes first, then A, C, b, with uppercase before lowercase; .XML counts, while
    // broken XML, other extensions, subfolders and folders are left out.
    EXPECT_EQ(listed("LFO1"), (std::vector<std::string> { "LFO1*", "A", "C", "b" }));
    // "x.y" keeps its inner dot, and a root element not named settings is still accepted.
    EXPECT_EQ(listed("OSC"), (std::vector<std::string> { "OSC*", "x.y" }));
    for (const auto& p : manager().getPresets())
        if (p->name == "A")
        {
            // Pasting A into layer 3 sets that layer's LFO1 rate from the file's 0.5.
            p->pasteToLayer(manager().getTarget(), 3);
            EXPECT_EQ(synth->getCurrentProgramRecord().layers[3].Lfo1_Rate.value, 0.5f);
        }

    // Without its default a kind lists only the user's presets.
    presets.getChildFile("Layer").getChildFile("LFO1.xml").deleteFile();
    manager().scanPresets();
    EXPECT_EQ(listed("LFO1"), (std::vector<std::string> { "A", "C", "b" }));
}

TEST_F(PresetManagerTest, SaveNamesAreCheckedBeforeAnythingIsWritten)
{
    zone("GATE").getChildFile("Taken.xml").replaceWithText("<settings/>");
    // Empty names, names with slashes or control characters, and "." or ".." are refused as
    // invalidName before any write; an existing name is refused as exists.
    const std::pair<juce::String, SavePresetResult> cases[] = {
        { "", SavePresetResult::invalidName },       { "a\\b", SavePresetResult::invalidName },
        { "a/b", SavePresetResult::invalidName },    { "../x", SavePresetResult::invalidName },
        { ".", SavePresetResult::invalidName },      { "..", SavePresetResult::invalidName },
        { "tab\there", SavePresetResult::invalidName }, { "line\nbreak", SavePresetResult::invalidName },
        { "Taken", SavePresetResult::exists },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(manager().savePresetAs(8, name), expected) << name;
    // Kind 11 is past the last kind, 10, and is refused even with a valid name.
    EXPECT_EQ(manager().savePresetAs(11, "Fine"), SavePresetResult::invalidName);
    // After all the refusals, GATE still holds only Taken.xml, and no file has appeared in Zone or
    // Presets.
    EXPECT_EQ(zone("GATE").getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    EXPECT_FALSE(presets.getChildFile("Zone").getChildFile("x.xml").exists());
    EXPECT_FALSE(presets.getChildFile("x.xml").exists());
}

TEST_F(PresetManagerTest, SavingWritesTheEditedLayersSectionUnderTheName)
{
    // With edit layer 2, every third gate step is turned on: steps 0, 3, 6 and so on.
    synth->getBank().globals.editLayer = 2;
    for (int i = 0; i < kNumGateSteps; ++i)
        editedLayer().gate[i] = uint8_t(i % 3 == 0);
    editedLayer().Gat_Level = { 0.75f, 0.125f };
    // Layer 0 gets other levels, so the saved values can only have come from layer 2.
    synth->getCurrentProgramRecord().layers[0].Gat_Level = { 0.5f, 0.5f };

    EXPECT_EQ(manager().savePresetAs(8, "Pad"), SavePresetResult::saved);
    EXPECT_EQ(manager().savePresetAs(8, juce::String::fromUTF8("~home \xc3\xa9")), SavePresetResult::saved);
    // (getChildFile would read the leading "~" as a home folder.)
    EXPECT_TRUE(juce::File(zone("GATE").getFullPathName() + juce::String::fromUTF8("/~home \xc3\xa9.xml")).existsAsFile());
    // A second save under the same name is refused, and the first file stays.
    EXPECT_EQ(manager().savePresetAs(8, "Pad"), SavePresetResult::exists);

    const auto element = readPresetFile(zone("GATE").getChildFile("Pad.xml"));
    ASSERT_NE(element, nullptr);
    // The attributes hold layer 2's levels, 0.75 and 0.125.
    EXPECT_EQ(element->getStringAttribute("gate_level_0_"), "0.75");
    EXPECT_EQ(element->getStringAttribute("gate_level_1_"), "0.125");
    for (int i = 0; i < kNumGateSteps; ++i)
        EXPECT_EQ(element->getIntAttribute("gate" + juce::String(i)), i % 3 == 0 ? 1 : 0) << i;

    // Saving does not rescan; the next scan lists it.
    EXPECT_EQ(listed("GATE"), (std::vector<std::string> { "GATE*" }));
    manager().scanPresets();
    // After a scan, both saved names follow the default in path order.
    EXPECT_EQ(listed("GATE"), (std::vector<std::string> { "GATE*", "Pad", "~home \xc3\xa9" }));
}

TEST_F(PresetManagerTest, AFailedWriteIsReportedAndLeavesNoFile)
{
    // The kind's folder cannot be created: a file stands in its place.
    ASSERT_TRUE(zone("DELAY").deleteRecursively());
    // A file stands where the DELAY folder (kind 7) should be; the save reports writeFailed and
    // leaves that file's text unchanged.
    ASSERT_TRUE(zone("DELAY").replaceWithText("in the way"));
    EXPECT_EQ(manager().savePresetAs(7, "Echo"), SavePresetResult::writeFailed);
    EXPECT_EQ(zone("DELAY").loadFileAsString(), "in the way");

    // A name too long for the file system.
    const auto longName = juce::String::repeatedString("n", 300);
    // Kind 2 is MOD; a 300-character name fails to save, and MOD stays empty.
    EXPECT_EQ(manager().savePresetAs(2, longName), SavePresetResult::writeFailed);
    EXPECT_EQ(zone("MOD").getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 0);
    // Counting again with hidden files included shows that no hidden temporary file remains.
    EXPECT_EQ(zone("MOD").getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 0) << "no temporary left";
}

TEST_F(PresetManagerTest, SaveDialogAsksAgainAfterARefusedNameUntilSavedOrCancelled)
{
    zone("OSC").getChildFile("Old.xml").replaceWithText("<settings/>");
    // Each answer is OK with a text: an empty name, a backslash, an existing name, then a new one;
    // the first three are refused.
    dialogs.textAnswers = { { true, "" }, { true, "a\\b" }, { true, "Old" }, { true, "New" } };
    const auto osc = createSectionPreset(3);
    std::vector<bool> results;
    // Kind 3 is OSC; the callback runs once, with true, after the fourth answer is saved.
    manager().savePreset(*osc, [&results](bool saved) { results.push_back(saved); });

    EXPECT_EQ(results, std::vector<bool> { true });
    ASSERT_EQ(dialogs.prompts.size(), 4u);
    for (const auto& prompt : dialogs.prompts)
    {
        EXPECT_EQ(prompt.title, "Save Preset");
        EXPECT_EQ(prompt.fieldName, "name");
        EXPECT_EQ(prompt.initialText, "");
        EXPECT_EQ(prompt.cancelText, "Cancel");
        EXPECT_EQ(prompt.okText, "Save");
    }
    // There is one message for each refused name, so three in all.
    ASSERT_EQ(dialogs.messages.size(), 3u);
    for (const auto& box : dialogs.messages)
    {
        EXPECT_EQ(box.title, "Invalid Name");
        EXPECT_EQ(box.text, "The name is either already in use, empty, or contains invalid characters.");
    }
    EXPECT_TRUE(zone("OSC").getChildFile("New.xml").existsAsFile());

    // A refusal, then Cancel: nothing written, false.
    dialogs.prompts.clear();
    dialogs.messages.clear();
    // The second answer, { false, {} }, is Cancel, and the callback then gets false.
    dialogs.textAnswers = { { true, "x/y" }, { false, {} } };
    results.clear();
    manager().savePreset(*osc, [&results](bool saved) { results.push_back(saved); });
    EXPECT_EQ(results, std::vector<bool> { false });
    EXPECT_EQ(dialogs.prompts.size(), 2u);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // OSC still holds only Old.xml and New.xml.
    EXPECT_EQ(zone("OSC").getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
}

TEST_F(PresetManagerTest, DeletingRemovesTheFileAndRescans)
{
    const auto lfo = zone("LFO2");
    lfo.getChildFile("keep.xml").replaceWithText("<settings/>");
    lfo.getChildFile("gone.XML").replaceWithText("<settings/>");
    manager().scanPresets();
    EXPECT_EQ(listed("LFO2"), (std::vector<std::string> { "LFO2*", "gone", "keep" }));

    // Returns the listed LFO2 preset with the given name, or null if none matches.
    auto find = [this](const char* name) -> const AbstractPreset* {
        for (const auto& p : manager().getPresets())
            if (p->getName() == "LFO2" && p->name == name)
                return p.get();
        return nullptr;
    };
    // Deleting removes the file even though its extension is uppercase, then rescans, so the list
    // drops it.
    manager().deletePreset(find("gone"));
    EXPECT_FALSE(lfo.getChildFile("gone.XML").exists());
    EXPECT_EQ(listed("LFO2"), (std::vector<std::string> { "LFO2*", "keep" }));

    // A default is never deleted; a factory preset whose name has no file only rescans.
    manager().deletePreset(find("LFO2"));
    EXPECT_TRUE(presets.getChildFile("Layer").getChildFile("LFO2.xml").existsAsFile());
    auto stray = createSectionPreset(1);
    // Kind 1 is LFO2; this name's parent-folder parts lead to the default's file, which stays.
    stray->name = "../../Layer/LFO2";
    manager().deletePreset(stray.get());
    EXPECT_TRUE(presets.getChildFile("Layer").getChildFile("LFO2.xml").existsAsFile());
    // A null preset is accepted and changes nothing.
    manager().deletePreset(nullptr);
    EXPECT_EQ(listed("LFO2"), (std::vector<std::string> { "LFO2*", "keep" }));
}

TEST_F(PresetManagerTest, PastingTheWavePresetIntoOneLayerKeepsTheOthersNames)
{
    auto& program = synth->getCurrentProgramRecord();
    // Layer 0 names another wave bank, so the test can see whether pasting into layer 1 reaches
    // it.
    std::strcpy(program.layers[0].wave_bank_name, "Other");
    // The preset sets a bank name, a wave name with parent-folder parts, and the pad mode.
    zone("WAVE_GATE").getChildFile("W.xml").replaceWithText(
        "<settings wave_bank_name=\"User\" wave_name=\"../../../etc/passwd\" padmode=\"1\"/>");
    manager().scanPresets();
    for (const auto& p : manager().getPresets())
        if (p->name == "W")
            p->pasteToLayer(manager().getTarget(), 1);
    EXPECT_STREQ(program.layers[1].wave_bank_name, "User");
    EXPECT_STREQ(program.layers[1].wave_name, "../../../etc/passwd") << "a name, looked up in the wave list only";
    EXPECT_EQ(program.layers[1].padmode, 1);
    // Layer 0 keeps its own bank name after the paste into layer 1.
    EXPECT_STREQ(program.layers[0].wave_bank_name, "Other");
}
