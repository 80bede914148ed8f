#pragma once
// Copies into the user's data folder for bank and wave installation. They never delete a folder,
// never follow a symbolic link and only create names that lie directly inside their target folder.

#include "core/util/ChildFile.h"

#include <juce_core/juce_core.h>

// Something is at path: a file, a folder, or a link (also one whose target is gone).
bool isOccupied(const juce::File& path);

// Copies the regular file source to target, which must not be occupied.
bool copyToNewFile(const juce::File& source, const juce::File& target);

// Copies the tree below source into target (created when missing). Links inside source are
// skipped. A file of the same name already in target is replaced when replaceFiles is set, else
// the copy fails; a folder where a file goes, a file where a folder goes or a link in target also
// fail. What was copied before a failure stays. Trees deeper than 64 folders fail.
bool copyFolderTree(const juce::File& source, const juce::File& target, bool replaceFiles);
