#pragma once
// Writes the C++ source that compiles the generated PNG files into the library: the bytes pulled in
// by the assembler, the entry table and the switch over the name hashes.

#include <juce_core/juce_core.h>

#include <vector>

namespace artwork
{
struct GeneratedResource
{
    juce::String name;  // "knob_10x_png"
    juce::File file;    // the PNG written
    int size = 0;
    juce::uint64 fingerprint = 0; // of the bytes, so a changed image changes the source
};

// False (with a message on stderr) when two names share a hash or the file cannot be written.
bool writeResourceSource(const std::vector<GeneratedResource>& resources, const juce::File& target);
} // namespace artwork
