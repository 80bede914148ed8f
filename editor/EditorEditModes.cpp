// The AfterTouch Edit Mode and the Quick Stack Edit Mode, and the bracket around the editor's own
// program and bank changes.
//
// Quick Stack: the layer edited at entry (the stack layer) plays layer A of whatever program the
// editor selects, over the other layers of the program at entry. Each program the editor moves to
// is stacked after its own content was backed up, and gets that content back before the editor
// moves on. Leaving puts the bank of the entry back from memory with the stack and the last
// auditioned layer in the program of the entry.

#include "editor/CHalvexaEditor.h"
#include "core/bank/SharedRecordCopy.h"
#include "core/util/RelaxedAtomic.h"
#include "processor/ProcessWide.h"


namespace
{
std::array<HalvexaLedButton*, 4> layerLedsOf(CHalvexaEditor& editor)
{
    return { editor.layerLedA, editor.layerLedB, editor.layerLedC, editor.layerLedD };
}

void stopAllBlinking(CHalvexaEditor& editor)
{
    for (auto* led : layerLedsOf(editor))
        if (led != nullptr)
            led->stopBlinking();
}

void blinkEditedLayer(CHalvexaEditor& editor)
{
    if (auto* led = layerLedsOf(editor)[size_t(editor.getProcessor().getBank().globals.editLayer & 3)])
        led->startBlinking();
}

juce::String enabledText(bool on)
{
    return on ? "Enabled" : "Disabled";
}
} // namespace

void CHalvexaEditor::setAfterTouchEditMode(bool on)
{
    if (on != afterTouchEditMode)
    {
        if (on)
        {
            if (quickStackEditMode)
            {
                leaveQuickStackEditMode();
                stopAllBlinking(*this);
            }
            blinkEditedLayer(*this);
        }
        else
        {
            stopAllBlinking(*this);
        }
        afterTouchEditMode = on;
        showReadout("AfterTouch Edit Mode", enabledText(on));
    }
    // Also when nothing changed: the knobs follow the mode either way.
    for (auto* knob : parameterKnobs)
        if (knob != nullptr)
        {
            knob->setIntMode(on);
            knob->repaint();
        }
}

void CHalvexaEditor::setQuickStackEditMode(bool on)
{
    if (on == quickStackEditMode)
        return;
    if (on)
    {
        quickStackEditMode = true;
        auto& bank = synth.getBank();
        stackSavedProgram = synth.currentProgram;
        stackSavedBank = synth.currentBank;
        stackLayer = bank.globals.editLayer & 3;
        copySharedProgram(stackProgram, synth.getCurrentProgramRecord());
        stackSavedMasterVolume = bank.globals.masterVolume;
        stackBackupValid = false;
        stackedBank = -1;
        stackedProgram = -1;
        stackBankSnapshot = std::make_unique<CProgramBank>();
        copySharedBank(*stackBankSnapshot, bank);
        stackSavedBankName = processWide().currentBankName.get();
        stackStateLoadTime = synth.stateLoadTime;
        blinkEditedLayer(*this);
    }
    else
    {
        leaveQuickStackEditMode();
        stopAllBlinking(*this);
    }
    showReadout("Quick Stack Edit Mode", enabledText(quickStackEditMode));
}

void CHalvexaEditor::restoreQuickStackProgram()
{
    if (!quickStackEditMode)
        return;
    // The host restored its own state since the entry: the bank is no longer the one the mode
    // works on, so the mode ends and leaves the host's bank as it is.
    if (synth.stateLoadTime != stackStateLoadTime)
    {
        setQuickStackEditMode(false);
        return;
    }
    copySharedProgram(stackPreviousProgram, synth.getCurrentProgramRecord());
    if (!stackBackupValid)
        return;
    stackBackupValid = false;
    // A host or MIDI change since the stacking moved to another program: the backup is not its
    // content. The stacked program itself gets its content back with the bank on leaving.
    if (int(synth.currentBank) != stackedBank || int(synth.currentProgram) != stackedProgram)
        return;
    const juce::ScopedLock lock(synth.getRenderLock());
    copySharedProgram(synth.getCurrentProgramRecord(), stackProgramBackup);
}

void CHalvexaEditor::applyQuickStackToProgram()
{
    if (!quickStackEditMode)
        return;
    auto& bank = synth.getBank();
    {
        // Whole layers change field by field (the renderer reads each whole, old or new); a host's
        // state capture, which takes the lock, sees the old program or the new one.
        const juce::ScopedLock lock(synth.getRenderLock());
        storeRelaxed(bank.globals.editLayer, uint8_t(stackLayer));
        auto& program = synth.getCurrentProgramRecord();
        copySharedProgram(stackProgramBackup, program);
        stackBackupValid = true;
        stackedBank = synth.currentBank;
        stackedProgram = synth.currentProgram;

        const int k = stackLayer;
        if (k != 0)
        {
            copySharedLayer(program.layers[k], program.layers[0]);
            copySharedLayer(program.layers[0], stackProgram.layers[0]);
        }
        for (int l = 1; l < kNumLayers; ++l)
            if (l != k)
                copySharedLayer(program.layers[l], stackProgram.layers[l]);
        // Key ranges and the split edited in the mode carry over from program to program.
        for (int l = 0; l < kNumLayers; ++l)
        {
            storeRelaxed(program.layers[l].Key_Split, stackPreviousProgram.layers[l].Key_Split);
            storeRelaxed(program.layers[l].Key_Low, stackPreviousProgram.layers[l].Key_Low);
            storeRelaxed(program.layers[l].Key_High, stackPreviousProgram.layers[l].Key_High);
        }
        storeRelaxed(bank.globals.masterVolume, stackSavedMasterVolume);
    }
    synth.loadProgramWaves();
}

void CHalvexaEditor::leaveQuickStackEditMode()
{
    if (!quickStackEditMode)
        return;
    quickStackEditMode = false;
    auto snapshot = std::move(stackBankSnapshot);
    stackBackupValid = false;

    // A host that restored its own state in the meantime owns the bank now; nothing goes back.
    if (snapshot == nullptr || synth.stateLoadTime != stackStateLoadTime)
        return;

    // The auditioned layer, with its edits, when the program it plays in is still the current one.
    const bool stackedStillCurrent = stackedBank >= 0
                                         ? int(synth.currentBank) == stackedBank && int(synth.currentProgram) == stackedProgram
                                         : int(synth.currentBank) == stackSavedBank
                                               && int(synth.currentProgram) == stackSavedProgram;
    CLayer kept {};
    copySharedLayer(kept, stackedStillCurrent ? synth.getCurrentProgramRecord().layers[stackLayer]
                                              : stackProgram.layers[stackLayer]);
    {
        const juce::ScopedLock lock(synth.getRenderLock());
        auto& bank = synth.getBank();
        // The layer being edited stays; a Shift-click on a layer button may just have chosen it.
        const uint8_t editLayer = bank.globals.editLayer;
        copySharedBank(bank, *snapshot);
        storeRelaxed(bank.globals.editLayer, editLayer);
        synth.currentBank = uint8_t(stackSavedBank);
        synth.currentProgram = uint8_t(stackSavedProgram);
        synth.programTheHostChose = CHalvexa::kNoHostChoice;
        auto& program = synth.getCurrentProgramRecord();
        copySharedProgram(program, stackProgram);
        copySharedLayer(program.layers[stackLayer], kept);
    }
    processWide().currentBankName = stackSavedBankName;
    synth.loadProgramWaves();
    synth.notifyListeners(&CHalvexa::Listener::programChanged);
    synth.sendChangeMessage();
    synth.tellHost();
}
