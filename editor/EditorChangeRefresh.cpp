// The whole panel shown again after the processor's change message (loads, pastes, resets, a MIDI
// bank select).

#include "editor/CHalvexaEditor.h"

void CHalvexaEditor::changeListenerCallback(juce::ChangeBroadcaster*)
{
    refreshPanelPageLeds();
    showPanelPage();
}
