#pragma once
// Files named by outside text (a map name from "config.xml", a program name, a file name from a
// dialog, a drop, an archive or a folder being copied) that must stay directly inside one folder.
// Every computed name goes through here: the framework's getChildFile reads a leading "~" as a
// home folder, so it only ever takes a literal path of this code.

#include <juce_core/juce_core.h>

// True for a name that is one plain file name: not empty, not "." or "..", no path separator,
// no control character.
bool isPlainFileName(const juce::String& name);

// folder/name for a plain name, built without the framework's reading of a leading "~" as the
// home folder or of a leading separator as the root. An empty File for any other name.
juce::File plainChildFile(const juce::File& folder, const juce::String& name);

// A path typed on a command line: absolute as it stands, otherwise below the working folder. A
// leading "~" is part of a name here (the shell has already expanded the ones it meant).
juce::File commandLineFile(const juce::String& path);
