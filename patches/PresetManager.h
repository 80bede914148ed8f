#pragma once
// Keeps the section presets of the "Presets" folder.

#include <juce_core/juce_core.h>

class PresetManager
{
public:
    explicit PresetManager(const juce::File& rootFolder) : root(rootFolder) { root.createDirectory(); }

private:
    juce::File root;
};
