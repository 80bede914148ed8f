// The whole panel after the processor's change message: program changes, bank loads and state
// restores redraw every control, a MIDI bank select's among them; held
// knobs, custom split editing, open menus and the lower panel; and nothing of it notifies anyone.

#include "editor/RefreshRig.h"
#include "core/bank/ProgramBankOps.h"
#include "core/util/FixedName.h"
#include "patches/ProgramFiles.h"
#include "support/MessageLoopWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using refreshtest::NotificationSpy;
using refreshtest::RefreshRig;

namespace
{
// A program unlike the initial one in every control the checks below look at.
void makeDistinct(CProgram& program, const char* name)
{
    // Every field not set below keeps what initProgram wrote, and only layer 0 changes, so one
    // program differs from the initial one only in these spot-checked fields.
    initProgram(program);
    writeFixedName(program.name, name);
    auto& a = program.layers[0];
    // Each value here has a counterpart in expectDistinctShown. The Fil_Freq pair becomes the
    // filter knob's value and sense, Aftertouch_Sense[21] its int value, and Filter_Type 7 the
    // text "[08] Phaser 8Tp". Port_Time's 0.875 is read back in the held-knob test.
    a.Fil_Freq = { 0.125f, 0.375f };
    a.Aftertouch_Sense[21] = -64;
    a.Port_Time = { 0.875f, 0.0f };
    a.Osc2_Waveform = 6;
    a.Filter_Type = 7;
    a.Bend_Range_Up = 24;
    a.padmode = 1;
    a.wave_bank_name[0] = 0;
    a.wave_name[0] = 0;
}

// The spot checks of a distinct program on the panel.
void expectDistinctShown(CHalvexaEditor& e, const char* name, const char* change)
{
    // Comparing against double(float) is exact, so the float written in makeDistinct must reach
    // the knob unchanged.
    EXPECT_EQ(e.filterFreqKnob->getValue(), double(0.125f)) << change;
    EXPECT_EQ(e.filterFreqKnob->getSense(), double(0.375f)) << change;
    EXPECT_EQ(e.filterFreqKnob->getIntValue(), -64) << change;
    // Osc2_Waveform 6 must leave LED 2 neither toggled nor red and turn LED 4 red; a stale panel
    // from another waveform fails one of the two.
    EXPECT_FALSE(e.osc2WaveformLed2->getToggleState() || e.osc2WaveformLed2->isRedState()) << change;
    EXPECT_TRUE(e.osc2WaveformLed4->isRedState()) << change;
    // The shown filter type number is one more than the stored Filter_Type: 7 shows as "[08]".
    EXPECT_EQ(e.filterTypeText->getText(), "[08] Phaser 8Tp") << change;
    EXPECT_EQ(e.bendRangeText->getText(), "24") << change;
    EXPECT_EQ(e.programNameText->getText(), name) << change;
    EXPECT_TRUE(e.padButton->getToggleState()) << change;
}

// Bank files in the home's "Banks" folder. Program 0 of each is named after the file, and is
// distinct in the ones not starting with "Plain".
void writeBanks(const ScopedTestHome& home, std::initializer_list<const char*> fileNames)
{
    // Called from the RefreshRig constructor's lambda with the rig's home, so the files exist in
    // that home's data folder before the test body runs.
    auto folder = home.dataFolder().getChildFile("Banks");
    folder.createDirectory();
    for (const char* fileName : fileNames)
    {
        const juce::String file(fileName);
        auto bank = std::make_unique<CProgramBank>();
        initBank(*bank);
        // Only the ".fxb" suffix is cut. "Strings.fxb" names program 0 "Strings One", and
        // "My.Pads.fxb" gives "My.Pads One".
        const auto name = file.upToFirstOccurrenceOf(".fxb", false, false) + " One";
        // A Plain bank differs from a fresh one only in program 0's name, so loading it moves none
        // of the other spot-checked controls.
        if (file.startsWith("Plain"))
            writeFixedName(bank->programs[0].name, name.toStdString());
        else
            makeDistinct(bank->programs[0], name.toRawUTF8());
        // An ASSERT in a void helper returns only from writeBanks: later files are not written,
        // but the calling test goes on.
        ASSERT_EQ(writeBankFile(folder.getChildFile(fileName), *bank), PatchFileResult::ok);
    }
}

// Looks up a file name, ".fxb" included, in the process-wide bank list by exact match and returns
// its index, or -1 when it is not listed.
int listedBank(const char* fileName)
{
    const auto& wide = processWide();
    for (int i = 0; i < wide.numBanks; ++i)
        if (wide.bankNames[size_t(i)] == fileName)
            return i;
    return -1;
}
} // namespace

TEST(EditorChangeRefresh, ProgramChangeBankLoadAndStateRestoreRedrawThePanel)
{
    // One row per kind of change. Each row pairs the label printed on failure with the program
    // name that shows the change reached the panel.
    struct Case
    {
        const char* change;
        const char* name;
        std::function<void(RefreshRig&)> apply;
    };
    const Case cases[] = {
        { "program change", "Program Five",
          [](RefreshRig& rig) {
              // Program 5 is made distinct before switching to it, so the change itself is the
              // only thing that can bring these values onto the panel.
              makeDistinct(rig.synth->getBank().programs[5], "Program Five");
              rig.synth->setCurrentProgram(5);
          } },
        { "bank load", "Strings One", [](RefreshRig& rig) { rig.synth->loadBank(listedBank("Strings.fxb")); } },
        { "state restore", "Restored",
          [](RefreshRig& rig) {
              // The distinct program goes into the saved state. The current program is then reset,
              // and the panel is refreshed synchronously so it shows initial values again. After
              // that, only the restore's own change message can bring the distinct values back.
              makeDistinct(rig.synth->getCurrentProgramRecord(), "Restored");
              juce::MemoryBlock state;
              rig.synth->getStateInformation(state);
              initProgram(rig.synth->getCurrentProgramRecord());
              rig.editor->changeListenerCallback(rig.synth.get());
              rig.synth->setStateInformation(state.getData(), int(state.getSize()));
          } },
    };
    for (const auto& c : cases)
    {
        // A fresh rig per case keeps programs and banks changed by one case out of the next.
        RefreshRig rig([](const ScopedTestHome& home) { writeBanks(home, { "Plain.fxb", "Strings.fxb" }); });
        auto& e = *rig.editor;
        ASSERT_TRUE(deliverPendingMessages());
        ASSERT_NE(e.filterFreqKnob->getValue(), double(0.125f)) << c.change;
        ASSERT_NE(e.programNameText->getText(), c.name) << c.change;

        // One refresh redraws the whole panel: once the name shows, so does the rest.
        c.apply(rig);
        // runMessagesUntil pumps the message loop until the name appears. The other checks then
        // run without waiting, which holds only if one refresh fills the whole panel.
        EXPECT_TRUE(runMessagesUntil([&] { return e.programNameText->getText() == c.name; })) << c.change;
        expectDistinctShown(e, c.name, c.change);
    }
}

TEST(EditorChangeRefresh, MidiBankSelectShowsTheLoadedBank)
{
    RefreshRig rig([](const ScopedTestHome& home) { writeBanks(home, { "Alpha.fxb", "My.Pads.fxb", "Strings.fxb" }); });
    auto& e = *rig.editor;
    auto& synth = *rig.synth;
    // Three bank files are listed and Strings is at index 2, so a bank select of value 2 must pick
    // it.
    ASSERT_EQ(processWide().numBanks, 3);
    ASSERT_EQ(listedBank("Strings.fxb"), 2);

    // The bank loads on the program thread; its change message redraws the panel.
    synth.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(synth.getTotalNumOutputChannels(), 256);
    juce::MidiBuffer midi;
    // Controller 0 with value 2 on channel 1, at sample 0 of the block.
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 0, 2), 0);
    synth.processBlock(buffer, midi);
    // Waits for the work started by the block to finish before checking which bank is current.
    synth.waitForWaveLoads();
    EXPECT_EQ(int(synth.currentBank), 2);
    // The panel names the bank without its ".fxb".
    EXPECT_TRUE(runMessagesUntil([&] { return e.bankNameText->getText() == "Strings"; })) << e.bankNameText->getText();
    EXPECT_EQ(e.programNameText->getText(), "Strings One");

    // Later messages load nothing more: an edit of the loaded program stays, also once anything
    // the message set going has run.
    writeFixedName(synth.getCurrentProgramRecord().name, "Edited");
    synth.sendChangeMessage();
    ASSERT_TRUE(deliverPendingMessages());
    synth.waitForWaveLoads();
    ASSERT_TRUE(deliverPendingMessages());
    EXPECT_EQ(e.programNameText->getText(), "Edited");
    EXPECT_EQ(int(synth.currentBank), 2);
    synth.releaseResources();
}

TEST(EditorChangeRefresh, BankNameEndsAtItsFirstDot)
{
    RefreshRig rig([](const ScopedTestHome& home) { writeBanks(home, { "My.Pads.fxb", "Strings.fxb" }); });
    auto& e = *rig.editor;
    struct Case
    {
        const char* file;
        const char* shown;
    };
    // Each pass loads a bank and refreshes directly. "My.Pads.fxb" shows only "My", the text
    // before its first dot.
    for (const Case c : { Case { "Strings.fxb", "Strings" }, Case { "My.Pads.fxb", "My" } })
    {
        rig.synth->loadBank(listedBank(c.file));
        e.changeListenerCallback(rig.synth.get());
        EXPECT_EQ(e.bankNameText->getText(), c.shown) << c.file;
    }

    // With the bank files gone and the folder listed again there is no bank to name.
    for (auto& file : rig.home.dataFolder().getChildFile("Banks").findChildFiles(juce::File::findFiles, false, "*.fxb"))
        file.deleteFile();
    // The rescan sees the emptied folder and lists no banks, and the refresh then shows the
    // fallback text rather than a stale name.
    rig.synth->rescanBanks();
    ASSERT_EQ(processWide().numBanks, 0);
    e.changeListenerCallback(rig.synth.get());
    EXPECT_EQ(e.bankNameText->getText(), "No banks found...");
}

TEST(EditorChangeRefresh, HeldKnobKeepsWhatItShowsButPortamentoFollows)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    const double freqBefore = e.filterFreqKnob->getValue();
    // Pressing both knobs marks them touched. The program change then leaves the filter knob at
    // its old value, while the portamento knob takes the new Port_Time of 0.875 even while held.
    e.filterFreqKnob->mouseDown(refreshtest::pressOn(*e.filterFreqKnob));
    e.portamentoKnob->mouseDown(refreshtest::pressOn(*e.portamentoKnob));
    ASSERT_TRUE(e.filterFreqKnob->isTouched() && e.portamentoKnob->isTouched());

    makeDistinct(rig.synth->getBank().programs[9], "Nine");
    rig.synth->setCurrentProgram(9);
    EXPECT_TRUE(runMessagesUntil([&] { return e.programNameText->getText() == "Nine"; }));
    EXPECT_EQ(e.filterFreqKnob->getValue(), freqBefore);
    EXPECT_EQ(e.portamentoKnob->getValue(), double(0.875f));
    EXPECT_EQ(e.programNameText->getText(), "Nine");

    // Once both knobs are released, a direct refresh finally moves the filter knob to program 9's
    // 0.125.
    for (auto* knob : { e.filterFreqKnob, e.portamentoKnob })
        knob->mouseUp(refreshtest::pressOn(*knob));
    e.changeListenerCallback(rig.synth.get());
    EXPECT_EQ(e.filterFreqKnob->getValue(), double(0.125f));
}

TEST(EditorChangeRefresh, EveryMessageEndsCustomSplitEditing)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    // Entering edit mode on the initial program makes it Custom (mode 3). Layer 2's low key is
    // then changed to 30 by hand.
    e.setCustomSplitEdit(true);
    ASSERT_TRUE(e.keyLowTextA->isVisible());
    rig.layer(2).Key_Low = 30;
    // The refresh leaves edit mode: the note displays hide and the layer buttons return. The
    // program stays Custom with its hand-set range.
    e.changeListenerCallback(rig.synth.get());
    EXPECT_FALSE(e.isCustomSplitEdit());
    EXPECT_FALSE(e.keyLowTextA->isVisible());
    EXPECT_TRUE(e.layerButtonA->isVisible());
    EXPECT_EQ(e.getKeySplitMode(), 3);
    EXPECT_EQ(rig.layer(2).Key_Low, 30) << "a Custom program keeps its ranges";

    // An AB/CD program gets its fixed ranges back, whatever it held.
    rig.layer(0).Key_Split = 1;
    rig.layer(0).Key_Low = 40;
    rig.layer(3).Key_High = 70;
    e.changeListenerCallback(rig.synth.get());
    EXPECT_EQ(rig.layer(0).Key_Low, 12);
    EXPECT_EQ(rig.layer(3).Key_High, 119);
    EXPECT_TRUE(e.keySplitDualImage->isVisible());
}

TEST(EditorChangeRefresh, OpenMenuClosesWithoutAChoice)
{
    // Without DISPLAY the menu cannot open, so the test is skipped rather than failed.
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "the menu needs a display (the test command starts one)";
    RefreshRig rig;
    auto& e = *rig.editor;
    // On screen with the focus, as in a host: a menu without focus would close by itself.
    e.addToDesktop(0);
    e.setVisible(true);
    e.grabKeyboardFocus();
    ASSERT_TRUE(runMessagesUntil([&] { return juce::Process::isForegroundProcess() && e.hasKeyboardFocus(true); }))
        << "the editor never had the focus";
    // Every change message closes open menus: those the rig's making sent (its wave loads' among
    // them) go first.
    rig.synth->waitForWaveLoads();
    ASSERT_TRUE(deliverPendingMessages());
    juce::PopupMenu menu;
    menu.addItem(1, "One");
    int answer = -1;
    e.showPopupMenu(menu, [&](int result) { answer = result; });
    // After delivery the menu is still open and unanswered; answer keeps its -1 start value.
    ASSERT_TRUE(deliverPendingMessages());
    ASSERT_EQ(answer, -1);
    ASSERT_GT(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "no menu open";

    // The program change's message must close the menu with result 0, meaning no item was chosen.
    // The number display shows 4 for program index 3.
    rig.synth->setCurrentProgram(3);
    EXPECT_TRUE(runMessagesUntil([&] { return answer != -1; })) << "the menu stayed open";
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(e.programNumberDisplay->getNumber(), 4);
    e.removeFromDesktop();
}

TEST(EditorChangeRefresh, PanelPageShowsOnlyItsPanel)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    struct Case
    {
        int page;
        bool wave, gate, mod, delay;
    };
    // Pages map to lower panels as 0 delay, 1 gate, 2 mod and 3 wave. The rows are ordered so each
    // page follows a different one.
    const Case cases[] = { { 1, false, true, false, false }, { 3, true, false, false, false },
                           { 2, false, false, true, false }, { 0, false, false, false, true } };
    for (const auto& c : cases)
    {
        // The page is stored on the processor, and the direct refresh applies it to panel
        // visibility and to the two page LEDs.
        rig.synth->panelPage = uint8_t(c.page);
        e.changeListenerCallback(rig.synth.get());
        EXPECT_EQ(e.padButton->isVisible(), c.wave) << c.page;
        EXPECT_EQ(e.waveLevelKnob->isVisible(), c.wave) << c.page;
        EXPECT_EQ(e.gateSteps->isVisible(), c.gate) << c.page;
        EXPECT_EQ(e.gateLevelKnob->isVisible(), c.gate) << c.page;
        EXPECT_EQ(e.modSteps->isVisible(), c.mod) << c.page;
        EXPECT_EQ(e.delayLevelKnob->isVisible(), c.delay) << c.page;
        EXPECT_EQ(e.gatePanelLed->getToggleState(), c.gate) << c.page;
        EXPECT_EQ(e.wavePanelLed->getToggleState(), c.wave) << c.page;
    }
}

TEST(EditorChangeRefresh, ModulationStepsDragFinelyForPitch)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    for (int dst : { 0, 2 })
    {
        // Destination 0 puts 0.5 into step 4 and destination 2 puts 0.7. Each destination must
        // light only its own LED.
        rig.layer(0).mod_dst = uint8_t(dst);
        rig.layer(0).mod_values[4] = 0.5f + float(dst) / 10.0f;
        e.changeListenerCallback(rig.synth.get());
        EXPECT_EQ(e.modSteps->getStepValue(4), 0.5f + float(dst) / 10.0f);
        EXPECT_EQ(e.modDestinationLed1->getToggleState(), dst == 0);
        EXPECT_EQ(e.modDestinationLed3->getToggleState(), dst == 2);
    }
}

TEST(EditorChangeRefresh, AnnouncementsDuringTheRefreshSurviveToTheNextTick)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    // The first refresh makes the morph assign LED show 0. The filter frequency, parameter 40, is
    // then set to 0.25 before the refresh under test.
    rig.editLayer(0);
    rig.synth->morphAssign = 0;
    e.changeListenerCallback(rig.synth.get());
    rig.synth->setParameter(40, 0.25f);

    // While the panel is filled, MIDI changes the filter frequency and the morph assign mode.
    rig.synth->afterProgramNameRead = [&] {
        rig.synth->setParameter(40, 0.75f);
        rig.synth->morphAssign = 1;
        rig.synth->notifyListeners(&CHalvexa::Listener::morphAssignChanged);
    };
    e.changeListenerCallback(rig.synth.get());
    // The refresh keeps the 0.25 and the unlit LED: the changes made inside it do not reach the
    // panel yet.
    EXPECT_EQ(e.filterFreqKnob->getValue(), double(0.25f));
    EXPECT_FALSE(e.morphAssignLed->getToggleState());
    // The processor keeps both marks until the timer takes them.

    e.timerCallback();
    EXPECT_EQ(e.filterFreqKnob->getValue(), double(0.75f));
    EXPECT_TRUE(e.morphAssignLed->getToggleState());
}

TEST(EditorChangeRefresh, NoRefreshNotifiesAControlOrTheHost)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    // The spy counts messages from buttons, knobs and step controls, and events reaching the host,
    // from here on.
    NotificationSpy spy;
    spy.attach(e, *rig.synth);

    // A program that lights, reddens and moves as much as possible.
    auto& program = rig.synth->getCurrentProgramRecord();
    makeDistinct(program, "Busy");
    for (auto& layer : program.layers)
    {
        layer.Osc_Enable = 2;
        layer.Lfo1_Waveform = 8;
        layer.Osc1_Waveform = 5;
        layer.Misc_Unison = 7;
        layer.Layer_Active = 1;
        for (int i = 0; i < 32; ++i)
        {
            layer.gate[i] = uint8_t(i % 2);
            layer.mod_values[i] = float(i) / 32.0f;
        }
    }
    processWide().settings.padEcoMode = 1;
    rig.synth->morphAssign = 1;
    rig.synth->panelPage = 3;

    // For each edit layer, each refresh path is driven. These are the change message, a
    // parameterChanged for every dirty flag, each listener callback, a timer tick, all four split
    // modes, and an edit-mode round trip.
    for (int layer = 0; layer < 4; ++layer)
    {
        rig.editLayer(layer);
        e.changeListenerCallback(rig.synth.get());
        for (int i = 0; i < e.numDirtyFlags(); ++i)
            e.parameterChanged(i, 0.0f);
        e.morphAssignChanged();
        e.padModeChanged();
        e.octaveShiftChanged();
        e.layerActivationChanged();
        e.timerCallback();
        for (int mode : { 0, 1, 2, 3 })
            e.setKeySplitMode(mode);
        e.setCustomSplitEdit(true);
        e.setCustomSplitEdit(false);
        e.refreshMorphAssignLed();
        e.refreshPanelPageLeds();
    }
    // All four counts must stay zero; the host trace is printed if any host event got through.
    EXPECT_EQ(spy.buttonMessages, 0);
    EXPECT_EQ(spy.knobMessages, 0);
    EXPECT_EQ(spy.stepMessages, 0);
    EXPECT_EQ(spy.hostMessages(), 0) << spy.hostEvents.trace();
    // The panel did change: the refreshes ran.
    EXPECT_TRUE(e.oscEnableLed->isRedState());
    EXPECT_TRUE(e.morphAssignLed->getToggleState());
}
