#pragma once
// The entries of a folder, read with the system's own calls. The file system hands over names as
// bytes; one that is not well-formed UTF-8 is left out, since the framework's own listing copies
// some such names (overlong forms) into too little room. Every folder the program lists goes
// through here.

#include <juce_core/juce_core.h>

enum class FolderEntries
{
    files,
    folders,
    filesAndFolders
};

// The entries of folder of the kind asked for whose names match wildcard as the shell matches
// names, ignoring case; in no particular order. A link counts as what it points at; one that
// points nowhere counts as a file. A name that is not one plain file name (a control character,
// say) is left out too. With recursive, sub-folders are listed as well, links followed, each folder
// once however many links lead to it.
juce::Array<juce::File> listFolder(const juce::File& folder, FolderEntries kind, const char* wildcard = "*",
                                   bool recursive = false);
