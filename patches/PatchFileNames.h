#pragma once
// File names that program and bank files get from the user: export names and the file a program's
// name becomes in "Presets/Programs".

#include <juce_core/juce_core.h>

struct ExportTarget
{
    juce::File file;
    // The extension was appended after the dialog's overwrite question and the resulting file
    // exists: the user must be asked again before it is replaced.
    bool mustConfirmOverwrite = false;
};

// Appends ".fxp" (program) or ".fxb" (bank) unless the chosen name already ends with it exactly.
ExportTarget resolveExportTarget(const juce::File& chosen, bool program);
// The same for any extension (".syx").
ExportTarget resolveExportTarget(const juce::File& chosen, const juce::String& extension);
// A string literal would choose the bool form.
ExportTarget resolveExportTarget(const juce::File& chosen, const char* extension) = delete;

// "<name>.fxp" inside folder for a program name: characters that file names cannot hold, control
// characters and leading dots go, so the file always lies directly inside folder (a leading "~" is
// kept as a plain character).
juce::File presetFileForProgramName(const juce::File& folder, const juce::String& programName);
