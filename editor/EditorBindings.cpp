// What the knobs and wheels write into the program and report to the host, and the User Morph
// Assign mode that decides which half of a pair the knobs edit.

#include "editor/CHalvexaEditor.h"

void CHalvexaEditor::handleControlTouch(bool, int, juce::Component*) {}

void CHalvexaEditor::knobValueChanged(HalvexaAfterTouchSenseKnob*, int, bool) {}

void CHalvexaEditor::imageKnobValueChanged(HalvexaImageKnob*) {}

void CHalvexaEditor::setMorphAssignMode(bool on)
{
    synth.morphAssign = on ? 1 : 0;
    for (auto* knob : parameterKnobs)
        if (knob != nullptr)
            knob->setMorphAssign(on);
}

bool CHalvexaEditor::isMorphAssignMode() const
{
    return synth.morphAssign != 0;
}
