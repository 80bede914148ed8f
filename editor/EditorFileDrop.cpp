// Files dragged onto the editor: programs, banks, wave banks, WAV and SysEx files.

#include "editor/CHalvexaEditor.h"

bool CHalvexaEditor::isInterestedInFileDrag(const juce::StringArray&)
{
    return false;
}

void CHalvexaEditor::filesDropped(const juce::StringArray&, int, int) {}
