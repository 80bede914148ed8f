// The AfterTouch Edit Mode and the Quick Stack Edit Mode: entry and exit, blinking, the stacking of
// each program the editor selects, and that leaving (or closing the editor) gives back the bank as
// it was, with only the program of the entry holding the stack.

#include "editor/PanelTestKit.h"

using paneltest::PanelFixture;
using paneltest::same;

namespace
{
// Each test starts from a bank loaded from disk and drives the editor's modes. It checks the bank
// afterwards against byte snapshots taken before the mode was entered, so any program the mode
// touched shows up as a difference.
class EditModes : public PanelFixture
{
protected:
    // The banks written to disk by SetUp. A test compares an auditioned layer against these files
    // rather than against the bank in memory.
    std::vector<std::unique_ptr<CProgramBank>> disk;

    void SetUp() override
    {
        PanelFixture::SetUp();
        // Two banks on disk give bankNextText a second bank to browse to. Bank 0 is then loaded as
        // the bank in memory.
        disk = writeBanks(2);
        synth->loadBank(0);
    }

    // A copy of the bank in memory.
    std::unique_ptr<CProgramBank> copyOfBank()
    {
        auto copy = std::make_unique<CProgramBank>();
        // A byte-for-byte snapshot of the whole bank, programs and globals. Tests take one before
        // entering a mode so the bank after leaving can be compared whole.
        std::memcpy(copy.get(), &bank(), sizeof(CProgramBank));
        return copy;
    }

    std::array<bool, 4> blinking()
    {
        // LED blinking of layers A to D in that order, so the expected arrays read left to right
        // as A, B, C, D.
        return { editor->layerLedA->isBlinking(), editor->layerLedB->isBlinking(), editor->layerLedC->isBlinking(),
                 editor->layerLedD->isBlinking() };
    }

    static CLayer withKeyRangeOf(CLayer layer, const CLayer& range)
    {
        // The layer is taken by value and only its split and key bounds are overwritten from
        // range, as the mode keeps the entry's key range on an auditioned layer.
        layer.Key_Split = range.Key_Split;
        layer.Key_Low = range.Key_Low;
        layer.Key_High = range.Key_High;
        return layer;
    }

    // The program of the entry as leaving leaves it: the entry's program with the auditioned
    // layer (its key range the one the mode carried) in the stack layer.
    static CProgram stacked(const CProgram& entry, int stackLayer, const CLayer& auditioned)
    {
        CProgram p = entry;
        p.layers[stackLayer] = withKeyRangeOf(auditioned, entry.layers[stackLayer]);
        return p;
    }
};
} // namespace

TEST_F(EditModes, QuickStackPlaysTheSelectedLayerAInTheStackLayer)
{
    // Entry is program 3, editing layer C. A split on layer A, a key bound on layer C and the
    // master volume are set so the test can see they survive the stacking.
    synth->setCurrentProgram(3);
    setEditLayer(2);
    layer(0).Key_Split = 3;
    layer(2).Key_Low = 30;
    bank().globals.masterVolume = 0.7f;
    const CProgram entry = program();
    const auto before = copyOfBank();

    editor->setQuickStackEditMode(true);
    EXPECT_EQ(readoutName(), "Quick Stack Edit Mode");
    EXPECT_EQ(readoutValue(), "Enabled");
    // Only the LED of the edited layer, C, blinks.
    EXPECT_EQ(blinking(), (std::array<bool, 4> { false, false, true, false }));

    // Program 10 through the program selector's bracket.
    editor->restoreQuickStackProgram();
    // restoreQuickStackProgram, the selection and applyQuickStackToProgram bracket a program
    // change the way the program selector does.
    synth->setCurrentProgram(10);
    editor->applyQuickStackToProgram();
    EXPECT_EQ(editLayer(), 2);
    // Layer C takes program 10's layer A but keeps the entry's key range, while the entry's other
    // layers, its split and the globals stay as they were.
    EXPECT_TRUE(same(layer(2), withKeyRangeOf(before->programs[10].layers[0], entry.layers[2])));
    for (int l : { 0, 1, 3 })
        EXPECT_TRUE(same(layer(l), entry.layers[l])) << l;
    EXPECT_EQ(layer(0).Key_Split, 3);
    EXPECT_EQ(bank().globals.masterVolume, 0.7f);

    // Program 11: program 10 holds its own content again.
    click("programUpButton");
    // programUpButton brackets the change itself: program 10 gets its backup back before 11 is
    // stacked, so only the program in view carries the stack.
    EXPECT_EQ(synth->getCurrentProgram(), 11);
    EXPECT_TRUE(same(bank().programs[10], before->programs[10]));
    EXPECT_TRUE(same(layer(2), withKeyRangeOf(before->programs[11].layers[0], entry.layers[2])));
}

TEST_F(EditModes, QuickStackOnLayerAKeepsTheOtherLayersOfTheEntry)
{
    synth->setCurrentProgram(0);
    setEditLayer(0);
    const CProgram entry = program();
    const auto before = copyOfBank();
    editor->setQuickStackEditMode(true);
    // From program 0, programDownButton wraps to 127. Layer A is the stack layer here and takes
    // program 127's layer A.
    click("programDownButton");
    EXPECT_EQ(synth->getCurrentProgram(), 127);
    EXPECT_TRUE(same(layer(0), withKeyRangeOf(before->programs[127].layers[0], entry.layers[0])));
    for (int l : { 1, 2, 3 })
        EXPECT_TRUE(same(layer(l), entry.layers[l])) << l;
}

TEST_F(EditModes, BrowsingAndLeavingChangeOnlyTheProgramOfTheEntry)
{
    synth->setCurrentProgram(3);
    setEditLayer(1);
    // Unsaved edits of two programs: neither is lost.
    layer(1).Fil_Freq.value = 0.125f;
    // Program 50's edit sits outside the entry, so it can only survive if leaving never reloads
    // the bank from disk.
    bank().programs[50].layers[3].Amp_Gain.value = 0.5f;
    bank().globals.masterVolume = 0.6f;
    const auto before = copyOfBank();
    // Browsing to the second bank changes the bank name, and leaving must put this one back.
    const juce::String bankName = processWide().currentBankName;

    editor->setQuickStackEditMode(true);
    click("programUpButton");
    click("programUpButton");
    // Two up clicks reach programs 4 and 5. The next bank then starts at program 0, and
    // programNextText moves to its program 1.
    click("bankNextText");
    EXPECT_EQ(synth->currentBank, 1);
    EXPECT_EQ(synth->getCurrentProgram(), 0);
    click("programNextText");
    // An edit of the auditioned layer comes along.
    layer(1).Osc_Mix.value = 0.375f;
    CLayer auditioned = layer(1);

    // Leaving returns to bank 0, program 3 and the old name. The unsaved edits of programs 3 and
    // 50 are held in before and must still be in bank().
    editor->setQuickStackEditMode(false);
    EXPECT_EQ(readoutValue(), "Disabled");
    EXPECT_EQ(blinking(), (std::array<bool, 4> {}));
    EXPECT_EQ(synth->currentBank, 0);
    EXPECT_EQ(synth->getCurrentProgram(), 3);
    EXPECT_EQ(juce::String(processWide().currentBankName), bankName);

    auto expected = copyOfBank();
    // expected begins as a copy of before. Only program 3 then differs: it holds the auditioned
    // layer in layer B with the entry's key range.
    std::memcpy(expected.get(), before.get(), sizeof(CProgramBank));
    expected->programs[3] = stacked(before->programs[3], 1, auditioned);
    EXPECT_TRUE(same(*expected, bank()));
    // The auditioned layer is layer A of program 1 of the second bank, with its edit.
    auditioned.Osc_Mix.value = disk[1]->programs[1].layers[0].Osc_Mix.value;
    EXPECT_TRUE(same(withKeyRangeOf(auditioned, CLayer {}), withKeyRangeOf(disk[1]->programs[1].layers[0], CLayer {})));
}

TEST_F(EditModes, ALeaveWithoutBrowsingKeepsTheEditsOfTheStackLayer)
{
    synth->setCurrentProgram(7);
    setEditLayer(3);
    const auto before = copyOfBank();
    editor->setQuickStackEditMode(true);
    // No browsing happens here. The resonance edit made to layer D inside the mode is what leaving
    // keeps in program 7.
    layer(3).Fil_Resonance.value = 0.25f;
    const CLayer edited = layer(3);
    editor->setQuickStackEditMode(false);
    auto expected = copyOfBank();
    std::memcpy(expected.get(), before.get(), sizeof(CProgramBank));
    expected->programs[7].layers[3] = edited;
    EXPECT_TRUE(same(*expected, bank()));
}

TEST_F(EditModes, AProgramChangeFromTheHostNeverReceivesTheBackup)
{
    synth->setCurrentProgram(3);
    setEditLayer(2);
    const auto before = copyOfBank();
    editor->setQuickStackEditMode(true);
    click("programUpButton");  // program 4 stacked
    // The host (or MIDI) moves on without the editor's bracket.
    synth->setCurrentProgram(20);
    click("programUpButton");  // program 21 stacked; 20 must keep its own content
    EXPECT_EQ(synth->getCurrentProgram(), 21);
    // The move to 20 came from outside the bracket. The next click's restore must therefore not
    // write program 4's backup into 20, nor 20's stack into 21 on the way back.
    EXPECT_TRUE(same(bank().programs[20], before->programs[20]));
    click("programDownButton");
    EXPECT_TRUE(same(bank().programs[21], before->programs[21]));

    editor->setQuickStackEditMode(false);
    // Leaving goes back to the entry program 3 even though the host had moved away from it.
    EXPECT_EQ(synth->getCurrentProgram(), 3);
    // Program 4, left stacked by the host's move, is whole again with the bank.
    EXPECT_TRUE(same(bank().programs[4], before->programs[4]));
    // Every program but 3 matches the snapshot; program 3 is skipped because it holds the stack.
    for (int p = 0; p < kNumPrograms; ++p)
        EXPECT_TRUE(p == 3 || same(bank().programs[p], before->programs[p])) << p;
}

TEST_F(EditModes, ClosingTheEditorLeavesQuickStack)
{
    synth->setCurrentProgram(3);
    setEditLayer(1);
    const auto before = copyOfBank();
    editor->setQuickStackEditMode(true);
    click("programUpButton");
    click("programUpButton");
    const CLayer auditioned = layer(1);
    // Destroying the editor inside the mode leaves the mode as setQuickStackEditMode(false) would:
    // program 3 is back, with the auditioned layer of program 5 in layer B.
    editor.reset();

    EXPECT_EQ(synth->getCurrentProgram(), 3);
    auto expected = copyOfBank();
    std::memcpy(expected.get(), before.get(), sizeof(CProgramBank));
    expected->programs[3] = stacked(before->programs[3], 1, auditioned);
    EXPECT_TRUE(same(*expected, bank()));

    // A new editor starts with both modes off.
    editor = std::make_unique<paneltest::ScriptedMenuEditor>(*synth);
    EXPECT_FALSE(editor->isQuickStackEditMode());
    EXPECT_FALSE(editor->isAfterTouchEditMode());
}

TEST_F(EditModes, AHostStateRestoreInTheModeEndsItAndKeepsTheHostsBank)
{
    juce::MemoryBlock state;
    // The state is saved with 0.875 in program 9. The live value is then zeroed, so a restore that
    // took effect is visible.
    bank().programs[9].layers[0].Amp_Gain.value = 0.875f;
    synth->getStateInformation(state);
    auto restored = copyOfBank();
    bank().programs[9].layers[0].Amp_Gain.value = 0.0f;

    synth->setCurrentProgram(3);
    editor->setQuickStackEditMode(true);
    click("programUpButton");
    // The restore lands while the mode holds a backup and program 4 is stacked; by the next click
    // the mode has ended.
    synth->setStateInformation(state.getData(), int(state.getSize()));
    click("programUpButton");
    EXPECT_FALSE(editor->isQuickStackEditMode());
    // Leaving again after the mode ended must not write the old backup over the restored bank:
    // every program equals the saved state.
    editor->setQuickStackEditMode(false);
    for (int p = 0; p < kNumPrograms; ++p)
        EXPECT_TRUE(same(bank().programs[p], restored->programs[p])) << p;
}

TEST_F(EditModes, AfterTouchModeSwitchesTheKnobsAndBlinksTheEditedLayer)
{
    setEditLayer(1);
    // With layer B edited, entering blinks B and turns the readout to the mode.
    editor->setAfterTouchEditMode(true);
    EXPECT_EQ(readoutName(), "AfterTouch Edit Mode");
    EXPECT_EQ(readoutValue(), "Enabled");
    EXPECT_EQ(blinking(), (std::array<bool, 4> { false, true, false, false }));

    // Again while on: no readout, no LED, but the knobs are set again.
    editor->readoutNameText->setText("other");
    // The LED and readout are disturbed and the knobs' int mode cleared, to see which of them a
    // second entry restores.
    editor->layerLedB->stopBlinking();
    for (auto* knob : editor->getParameterKnobs())
        knob->setIntMode(false);
    editor->setAfterTouchEditMode(true);
    EXPECT_EQ(readoutName(), "other");
    EXPECT_EQ(blinking(), (std::array<bool, 4> {}));
    for (auto* knob : editor->getParameterKnobs())
        EXPECT_TRUE(knob->getIntMode());

    // Leaving takes every knob back out of int mode.
    editor->setAfterTouchEditMode(false);
    EXPECT_EQ(readoutValue(), "Disabled");
    for (auto* knob : editor->getParameterKnobs())
        EXPECT_FALSE(knob->getIntMode());
}

TEST_F(EditModes, ShiftOnALayerButtonInQuickStackSwitchesToAfterTouch)
{
    synth->setCurrentProgram(3);
    setEditLayer(1);
    const auto before = copyOfBank();
    editor->setQuickStackEditMode(true);
    click("programUpButton");
    // Shift on layer button D leaves quick stack, which brings back program 3 and restores program
    // 4, and opens the aftertouch mode on layer D.
    click("layerButtonD", juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    EXPECT_FALSE(editor->isQuickStackEditMode());
    EXPECT_TRUE(editor->isAfterTouchEditMode());
    EXPECT_EQ(synth->getCurrentProgram(), 3);
    EXPECT_EQ(editLayer(), 3);
    EXPECT_EQ(blinking(), (std::array<bool, 4> { false, false, false, true }));
    EXPECT_TRUE(same(bank().programs[4], before->programs[4]));
}

TEST_F(EditModes, APlainLayerClickEndsQuickStackOnly)
{
    synth->setCurrentProgram(3);
    setEditLayer(2);
    // The plain click ends quick stack without toggling layer A's active state and stops every
    // LED.
    const auto activeBefore = layer(0).Layer_Active;
    editor->setQuickStackEditMode(true);
    click("layerButtonA", {});
    EXPECT_FALSE(editor->isQuickStackEditMode());
    EXPECT_EQ(layer(0).Layer_Active, activeBefore);
    EXPECT_EQ(blinking(), (std::array<bool, 4> {}));
}

TEST_F(EditModes, QuickStackEnteredWithAfterTouchOnKeepsBoth)
{
    editor->setAfterTouchEditMode(true);
    // Entering one mode while the other is on leaves both on.
    editor->setQuickStackEditMode(true);
    EXPECT_TRUE(editor->isAfterTouchEditMode());
    EXPECT_TRUE(editor->isQuickStackEditMode());
    // Bracket calls outside the mode do nothing.
    editor->setQuickStackEditMode(false);
    // Once quick stack is off, restoreQuickStackProgram and applyQuickStackToProgram must leave
    // every byte of the bank as it was.
    const auto before = copyOfBank();
    editor->restoreQuickStackProgram();
    editor->applyQuickStackToProgram();
    EXPECT_TRUE(same(*before, bank()));
}
