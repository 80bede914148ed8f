#pragma once
// The folders the program and bank file dialogs start in, kept once per process. Each starts as
// the user's Documents folder; importing or exporting a program remembers the chosen file's
// folder, and the bank export always starts in "Banks".

#include <juce_core/juce_core.h>

enum class PatchDialog
{
    importProgram,
    exportProgram,
    exportBank,
    importBank,   // always Documents
    importWaves,  // always Documents
    importNordLead2,    // always Documents
    exportSysExProgram,
    exportSysExBank
};

juce::File patchDialogStartFolder(PatchDialog dialog);
void rememberPatchDialogFolder(PatchDialog dialog, const juce::File& chosenFile);
