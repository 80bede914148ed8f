#pragma once
// A path as a command line gives it. File names are bytes that need not be UTF-8, and the
// framework's strings and files hold UTF-8 only (they would look for a re-encoded name), so the
// tools keep the bytes, open files by them and show them in messages as valid UTF-8.

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

struct CommandLinePath
{
    std::string bytes;  // absolute; empty when no path was given

    bool given() const { return !bytes.empty(); }
    // For messages: the bytes with anything that is not UTF-8 replaced.
    juce::String shown() const;
};

// Absolute as it stands, otherwise below the working folder. A leading "~" is part of a name here
// (the shell has already expanded the ones it meant).
CommandLinePath commandLinePath(std::string_view argument);
