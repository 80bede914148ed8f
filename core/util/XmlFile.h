#pragma once
// XML documents written as files: the framework's default text (the XML header line, a blank line,
// then the element indented), replacing the file as replaceFileAtomically does, synced.

#include <juce_core/juce_core.h>

// The bytes a file of the element holds.
juce::MemoryBlock xmlFileBytes(const juce::XmlElement& element);

// False when the file was not replaced (see replaceFileAtomically).
bool writeXmlFile(const juce::File& file, const juce::XmlElement& element);
