// The processor's editor. Defined here, so the processor itself does not depend on the editor.

#include "editor/CHalvexaEditor.h"

juce::AudioProcessorEditor* CHalvexa::createEditor()
{
    return new CHalvexaEditor(*this);
}
