#pragma once
// "config.xml" in the "MIDI" folder: <File name="..."/> names the map to load at start-up. The
// name is taken only as a plain file name inside that folder.

#include <juce_core/juce_core.h>

#include <memory>

constexpr size_t kMaxMidiConfigBytes = 64 * 1024;

// The parsed "config.xml" when it is a regular, small, safe document with the root tag "File";
// null otherwise.
std::unique_ptr<juce::XmlElement> readMidiConfig(const juce::File& configFile);
std::unique_ptr<juce::XmlElement> parseMidiConfigText(const char* text, size_t size);

// The map file a config element names inside midiFolder; an empty File when the name is missing
// or is not a plain file name (a path or ".."); a leading "~" is part of the name.
juce::File mapFileNamedBy(const juce::XmlElement& config, const juce::File& midiFolder);
