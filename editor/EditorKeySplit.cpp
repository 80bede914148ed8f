// The key-split area: the split mode of the program, the overlays that show it, and the custom
// split edit mode in which the note displays replace the edit-layer buttons.

#include "editor/CHalvexaEditor.h"

int CHalvexaEditor::getKeySplitMode()
{
    return synth.getCurrentProgramRecord().layers[0].Key_Split;
}

void CHalvexaEditor::setKeySplitMode(int) {}

void CHalvexaEditor::setCustomSplitEdit(bool on)
{
    customSplitEdit = on;
}

void CHalvexaEditor::refreshKeySplit() {}
