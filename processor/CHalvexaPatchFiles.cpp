// Program and bank files as the processor's commands: loading into a slot, importing a layer,
// saving to the active bank or to "Presets/Programs", and the cores of the file dialogs.

#include "processor/CHalvexa.h"

#include "core/bank/SharedRecordCopy.h"
#include "processor/DataFolder.h"
#include "processor/PatchDialogFolders.h"
#include "processor/ProcessWide.h"
#include "core/util/ChildFile.h"
#include "patches/PatchFileNames.h"

#include <cstring>

namespace
{
// The active bank's file, found by the current bank's name: an index into the bank list goes
// stale when the list changes. Empty when no bank is listed or the bank is gone.
juce::File activeBankFile()
{
    const juce::String name = processWide().currentBankName;
    if (findListedBank(name) < 0)
        return {};
    return plainChildFile(getUserDataFolder().getChildFile("Banks"), name);
}

PatchFileResult readActiveBank(juce::File& file, CProgramBank& image)
{
    file = activeBankFile();
    if (file == juce::File())
        return PatchFileResult::noActiveBank;
    return readBankFile(file, image);
}
} // namespace

PatchFileResult CHalvexa::applyProgramFile(const juce::File& file, const std::function<void(const CProgram&)>& apply)
{
    CProgram program;
    const auto result = readProgramFile(file, program);
    if (result != PatchFileResult::ok)
        return result;
    {
        const juce::ScopedLock lock(renderLock);
        apply(program);
    }
    sendChangeMessage();
    return result;
}

PatchFileResult CHalvexa::loadProgramFile(const juce::File& file, int slot)
{
    if (slot < 0 || slot >= kNumPrograms)
        return PatchFileResult::badSlot;
    return applyProgramFile(file, [this, slot](const CProgram& program) {
        copySharedProgram(bank->programs[slot], program);
    });
}

PatchFileResult CHalvexa::loadProgramFileIntoCurrent(const juce::File& file)
{
    return loadProgramFile(file, currentProgram);
}

PatchFileResult CHalvexa::importLayerFromProgramFile(const juce::File& file, int layer)
{
    if (layer < 0 || layer >= kNumLayers)
        return PatchFileResult::badSlot;
    return applyProgramFile(file, [this, layer](const CProgram& program) {
        copySharedLayer(getCurrentProgramRecord().layers[layer], program.layers[0]);
    });
}

PatchFileResult CHalvexa::saveProgramToActiveBank()
{
    juce::File file;
    auto image = std::make_unique<CProgramBank>();
    if (const auto read = readActiveBank(file, *image); read != PatchFileResult::ok)
        return read;
    copySharedProgram(image->programs[currentProgram], getCurrentProgramRecord());
    return writeBankFile(file, *image);
}

PatchFileResult CHalvexa::reloadProgramFromActiveBank()
{
    juce::File file;
    auto image = std::make_unique<CProgramBank>();
    if (const auto read = readActiveBank(file, *image); read != PatchFileResult::ok)
        return read;
    {
        const juce::ScopedLock lock(renderLock);
        copySharedProgram(getCurrentProgramRecord(), image->programs[currentProgram]);
    }
    sendChangeMessage();
    return PatchFileResult::ok;
}

PatchFileResult CHalvexa::saveProgramToPresets()
{
    const auto folder = getUserDataFolder().getChildFile("Presets").getChildFile("Programs");
    if (!folder.isDirectory() && !folder.createDirectory())
        return PatchFileResult::cannotWrite;
    return writeProgramFile(presetFileForProgramName(folder, getProgramName(currentProgram)),
                            getCurrentProgramRecord());
}

PatchFileResult CHalvexa::importProgram(const juce::File& chosen)
{
    auto result = PatchFileResult::cannotOpen;
    if (chosen != juce::File())
    {
        rememberPatchDialogFolder(PatchDialog::importProgram, chosen);
        result = loadProgramFileIntoCurrent(chosen);
    }
    // Chosen or cancelled, the layers' waves are reloaded and the editor refreshes.
    loadProgramWaves();
    sendChangeMessage();
    return result;
}

PatchFileResult CHalvexa::exportPatchFile(const juce::File& target, bool program)
{
    rememberPatchDialogFolder(program ? PatchDialog::exportProgram : PatchDialog::exportBank, target);
    return program ? writeProgramFile(target, getCurrentProgramRecord()) : writeBankFile(target, *bank);
}
