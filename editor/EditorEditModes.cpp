// The AfterTouch Edit Mode and the Quick Stack Edit Mode, and the bracket around the editor's own
// program and bank changes.

#include "editor/CHalvexaEditor.h"

void CHalvexaEditor::setAfterTouchEditMode(bool on)
{
    afterTouchEditMode = on;
}

void CHalvexaEditor::setQuickStackEditMode(bool on)
{
    quickStackEditMode = on;
}

void CHalvexaEditor::restoreQuickStackProgram() {}
void CHalvexaEditor::applyQuickStackToProgram() {}
void CHalvexaEditor::leaveQuickStackEditMode() {}
