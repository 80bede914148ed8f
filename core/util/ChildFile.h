#pragma once
// Files named by outside text (a map name from "config.xml", a program name) that must stay
// directly inside one folder.

#include <juce_core/juce_core.h>

// True for a name that is one plain file name: not empty, not "." or "..", no path separator,
// no control character.
bool isPlainFileName(const juce::String& name);

// folder/name for a plain name, built without the framework's reading of a leading "~" as the
// home folder or of a leading separator as the root. An empty File for any other name.
juce::File plainChildFile(const juce::File& folder, const juce::String& name);
