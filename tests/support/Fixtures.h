#pragma once
// Test fixture files under tests/fixtures, and whole-file bytes for exact comparisons.

#include <juce_core/juce_core.h>

inline juce::File fixtureFile(const char* relativePath)
{
    return juce::File(HALVEXA_FIXTURES_DIR).getChildFile(relativePath);
}

inline juce::MemoryBlock fileBytes(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}
