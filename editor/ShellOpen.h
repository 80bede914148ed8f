#pragma once
// Opening files, folders and web pages in the desktop's own applications. Nothing here goes
// through a shell: xdg-open is started with the path as its single argument, so no character of a
// file name can become a command, and the child is reaped in the background.

#include <juce_core/juce_core.h>

#include <functional>

namespace shell
{
// The program started for every open; tests point it at a fake.
juce::String opener();

// Starts program with exactly these arguments, without a shell; false when it could not start.
// onExit, when given, hears from a background thread whether the program ended with status 0.
bool startDetached(const juce::String& program, const juce::StringArray& arguments,
                   std::function<void(bool succeeded)> onExit = {});

// The web addresses the build allows the program to open (the download and help pages).
juce::StringArray allowedAddresses();
bool isAllowedAddress(const juce::String& address);
} // namespace shell

// Called on the message thread when an open did not happen: the path was refused, the opener
// could not be started, or it ended with a failure.
using OpenFailed = std::function<void()>;

// Opens an existing file or folder, or an allowed https address, in its default application.
// Returns false (and starts nothing) for anything else.
bool shellOpen(const juce::String& path, OpenFailed onFailure = {});
// Opens an existing text file in the desktop's default text editor.
bool openInNotepad(const juce::String& path, OpenFailed onFailure = {});
