#pragma once
// The MIDI controller map: control names with their controller numbers and the two 255-entry
// tables, stored as XML in the "MIDI" folder.

class CMidiMap
{
public:
    CMidiMap() = default;
};
