#pragma once
// The user manual, typeset at build time and compiled in, and its place in the data folder.

#include <juce_core/juce_core.h>

constexpr const char* kUserManualFileName = "Halvexa Pro Users Manual.pdf";

// "Help"/"Halvexa Pro Users Manual.pdf" inside dataFolder.
juce::File userManualFile(const juce::File& dataFolder);

// The compiled-in PDF.
juce::MemoryBlock userManualPdf();

// Writes the manual into dataFolder's "Help" folder when no file of its name is there; a file the
// user put there is never replaced. Returns false only when a missing manual could not be written.
bool installUserManual(const juce::File& dataFolder);
