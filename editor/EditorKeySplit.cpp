// The key-split area: the split mode of the program, the overlays that show it, and the custom
// split edit mode in which the note displays replace the edit-layer buttons.

#include "editor/CHalvexaEditor.h"

namespace
{
constexpr int kSplitOff = 0, kSplitDual = 1, kSplitCustom = 3;

// A and B play the lower half of the keyboard, C and D the upper.
void writePresetRanges(CProgram& program)
{
    for (int k = 0; k < kNumLayers; ++k)
    {
        program.layers[k].Key_Low = k < 2 ? 12 : 60;
        program.layers[k].Key_High = k < 2 ? 59 : 119;
    }
}
} // namespace

int CHalvexaEditor::getKeySplitMode()
{
    return synth.getCurrentProgramRecord().layers[0].Key_Split;
}

void CHalvexaEditor::setKeySplitMode(int mode)
{
    auto& program = synth.getCurrentProgramRecord();
    const int old = program.layers[0].Key_Split;
    program.layers[0].Key_Split = uint8_t(mode);
    if (mode == kSplitOff)
    {
        setCustomSplitEdit(false);
    }
    else if (mode == kSplitDual)
    {
        setCustomSplitEdit(false);
        writePresetRanges(program);
    }
    else if (mode == kSplitCustom && old != kSplitCustom)
    {
        // A program already in Custom keeps the ranges the user set.
        writePresetRanges(program);
    }
    refreshKeySplit();
}

void CHalvexaEditor::setCustomSplitEdit(bool on)
{
    customSplitEdit = on;
    auto& program = synth.getCurrentProgramRecord();
    if (on && program.layers[0].Key_Split == kSplitOff)
    {
        program.layers[0].Key_Split = kSplitCustom;
        writePresetRanges(program);
    }
    refreshKeySplit();
}

void CHalvexaEditor::refreshKeySplit()
{
    const auto& program = synth.getCurrentProgramRecord();
    HalvexaNoteTextComponent* const lows[] = { keyLowTextA, keyLowTextB, keyLowTextC, keyLowTextD };
    HalvexaNoteTextComponent* const highs[] = { keyHighTextA, keyHighTextB, keyHighTextC, keyHighTextD };
    HalvexaHorizontalHighlightButton* const layerButtons[] = { layerButtonA, layerButtonB, layerButtonC, layerButtonD };
    const int split = program.layers[0].Key_Split;
    for (int k = 0; k < kNumLayers; ++k)
    {
        lows[k]->setNote(program.layers[k].Key_Low);
        highs[k]->setNote(program.layers[k].Key_High);
        for (auto* note : { lows[k], highs[k] })
        {
            note->setVisible(customSplitEdit);
            // In the AB/CD split the ranges are fixed: shown, not editable.
            note->setEnabled(split != kSplitDual);
        }
        layerButtons[k]->setVisible(!customSplitEdit);
    }
    keySplitDualImage->setVisible(split == kSplitDual);
    keySplitCustomImage->setVisible(split == kSplitCustom && !customSplitEdit);
    keySplitCustomNotesImage->setVisible(split == kSplitCustom && customSplitEdit);
    keySplitCloseImage->setVisible(customSplitEdit);
}
