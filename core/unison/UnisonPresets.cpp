#include "core/unison/UnisonPresets.h"

#include "core/processor/ProcessWide.h"

void loadUnisonPresets(const juce::File&)
{
    processWide().unisonTableLoaded = true;
}
