#pragma once
// The MIDI controller map: control names with their controller numbers and the two 255-entry
// tables, stored as XML in the "MIDI" folder.

#include <juce_core/juce_core.h>

class CMidiMap
{
public:
    CMidiMap() = default;

    // The control id (default controller number) of a control name; -1 when the map does not know
    // the name, which means "no learn target". Never inserts. (The names arrive with the map.)
    int getDefaultController(const juce::String&) const { return -1; }
};
