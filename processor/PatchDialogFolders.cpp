/*
 * Picks the starting folder of each patch file dialog from per-process fields, falling back to
 * Documents, and records the folder of the file the user chose.
 */
#include "processor/PatchDialogFolders.h"

#include "processor/DataFolder.h"
#include "processor/ProcessWide.h"

namespace
{
juce::File* rememberedFolder(PatchDialog dialog)
{
    auto& pw = processWide();
    switch (dialog)
    {
        case PatchDialog::importProgram: return &pw.importProgramFolder;
        case PatchDialog::exportProgram: return &pw.exportProgramFolder;
        case PatchDialog::exportBank: return &pw.exportBankFolder;
        case PatchDialog::exportSysExProgram: return &pw.exportSysExProgramFolder;
        case PatchDialog::exportSysExBank: return &pw.exportSysExBankFolder;
        case PatchDialog::importBank:
        case PatchDialog::importWaves:
        // These dialogs keep no folder, so the start call always returns Documents and the
        // remember call stores nothing.
        case PatchDialog::importNordLead2: break;
    }
    return nullptr;
}

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}
} // namespace

juce::File patchDialogStartFolder(PatchDialog dialog)
{
    // Reset on every call, so a folder remembered for bank export is replaced the next time the
    // dialog opens.
    if (dialog == PatchDialog::exportBank)
        processWide().exportBankFolder = getUserDataFolder().getChildFile("Banks");
    auto* remembered = rememberedFolder(dialog);
    if (remembered == nullptr)
        return documentsFolder();
    // An unset field is filled with Documents on first use and kept from then on.
    if (*remembered == juce::File())
        *remembered = documentsFolder();
    return *remembered;
}

void rememberPatchDialogFolder(PatchDialog dialog, const juce::File& chosenFile)
{
    if (auto* remembered = rememberedFolder(dialog))
        *remembered = chosenFile.getParentDirectory();
}
