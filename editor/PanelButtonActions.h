#pragma once
// What the panel's clicks share: the edited layer, a discrete edit the host hears as one gesture,
// and the switches of the edited layer (LEDs, click areas and their buttons), which have a file of
// their own beside the panel's other buttons.

#include "editor/CHalvexaEditor.h"

#include <functional>

namespace halvexa::panel
{
int editLayerIndex(CHalvexaEditor& editor);
CLayer& editedLayer(CHalvexaEditor& editor);

// Begins a gesture on discrete item k of the edited layer, changes the layer, and ends the gesture,
// which hands the host the item's new value.
void discreteEdit(CHalvexaEditor& editor, int item, const std::function<void(CLayer&)>& change);

inline juce::String onOff(int value) { return value != 0 ? "On" : "Off"; }

// A switch of the edited layer (EditorLayerSwitches.cpp): true when button is one and was handled.
bool clickLayerSwitch(CHalvexaEditor& editor, juce::Button* button);
// The step areas beside five knobs: true when button is one and was handled.
bool clickKnobStepArea(CHalvexaEditor& editor, juce::Button* button);
} // namespace halvexa::panel
