// The program-rename prompt and the file choosers of the program and bank commands. Each dialog
// answers asynchronously; its callback does nothing once the processor is gone.

#include "processor/CHalvexa.h"

#include "processor/PatchDialogFolders.h"
#include "patches/PatchFileNames.h"

namespace
{
// Builds the request that all four choosers below share. Only the mode, title, patterns and start
// folder differ, and the start folder is looked up from the dialog kind, so each command opens in
// its own folder.
halvexa::FileRequest fileRequest(halvexa::FileRequest::Mode mode, const juce::String& title, PatchDialog dialog,
                                 const juce::String& patterns)
{
    halvexa::FileRequest request;
    request.mode = mode;
    request.title = title;
    request.startFolder = patchDialogStartFolder(dialog);
    request.patterns = patterns;
    return request;
}
} // namespace

void CHalvexa::showRenameProgramDialog()
{
    // A second call while the prompt is still open does nothing. The flag is cleared only in
    // applyRenameResult, after an answer arrives.
    if (renameDialogOpen)
        return;
    renameDialogOpen = true;

    halvexa::TextRequest request;
    request.title = "Rename Preset";
    request.fieldName = "name";
    request.initialText = getProgramName(currentProgram);
    request.cancelText = "Cancel";
    request.okText = "Rename";
    // The callback captures this as a raw pointer, so it first checks the weak copy of aliveToken.
    // An expired token means the processor is gone, and the answer is dropped.
    std::weak_ptr<bool> alive = aliveToken;
    getDialogRunner().askText(request, [this, alive](bool renamed, juce::String text) {
        if (!alive.expired())
            applyRenameResult(renamed, text);
    });
}

void CHalvexa::applyRenameResult(bool renamed, const juce::String& name)
{
    // Cleared on both OK and Cancel, so the prompt can be opened again after either answer.
    renameDialogOpen = false;
    // changeProgramName keeps at most 31 bytes, cut between characters, and tells the host.
    if (renamed)
        changeProgramName(currentProgram, name);
    // Sent even when the rename was cancelled.
    sendChangeMessage();
}

void CHalvexa::importProgram()
{
    using Mode = halvexa::FileRequest::Mode;
    std::weak_ptr<bool> alive = aliveToken;
    getDialogRunner().chooseFiles(
        fileRequest(Mode::openFile, "Import Preset (*.fxp)", PatchDialog::importProgram, "*.fxp"),
        [this, alive](juce::Array<juce::File> chosen) {
            // An empty selection still calls importProgram, with a default juce::File. The bank
            // and wave choosers below do nothing on an empty selection.
            if (!alive.expired())
                importProgram(chosen.isEmpty() ? juce::File() : chosen.getFirst());
        });
}

void CHalvexa::importBank()
{
    using Mode = halvexa::FileRequest::Mode;
    std::weak_ptr<bool> alive = aliveToken;
    getDialogRunner().chooseFiles(
        fileRequest(Mode::openFile, "Import Bank (*.fxb)", PatchDialog::importBank, "*.fxb"),
        [this, alive](juce::Array<juce::File> chosen) {
            if (!alive.expired() && !chosen.isEmpty())
                installBank(chosen.getFirst());
        });
}

void CHalvexa::importWaves()
{
    using Mode = halvexa::FileRequest::Mode;
    std::weak_ptr<bool> alive = aliveToken;
    // openFiles mode lets the user pick several WAV files, and the whole selection is passed on.
    getDialogRunner().chooseFiles(
        fileRequest(Mode::openFiles, "Import Wave (*.wav)", PatchDialog::importWaves, "*.wav"),
        [this, alive](juce::Array<juce::File> chosen) {
            if (!alive.expired() && !chosen.isEmpty())
                installUserWaves(chosen);
        });
}

void CHalvexa::exportPatchFile(bool program)
{
    using Mode = halvexa::FileRequest::Mode;
    // true picks the program export (*.fxp); false picks the bank export (*.fxb).
    const auto request = program
                             ? fileRequest(Mode::saveFile, "Export Program (*.fxp)", PatchDialog::exportProgram, "*.fxp")
                             : fileRequest(Mode::saveFile, "Export Bank (*.fxb)", PatchDialog::exportBank, "*.fxb");
    std::weak_ptr<bool> alive = aliveToken;
    getDialogRunner().chooseFiles(request, [this, alive, program](juce::Array<juce::File> chosen) {
        if (alive.expired() || chosen.isEmpty())
            return;
        // resolveExportTarget turns the chosen name into the file to write and says whether to ask
        // before replacing it. The write step calls the exportPatchFile(File, bool) overload.
        writeExportTarget(resolveExportTarget(chosen.getFirst(), program),
                          [this, program](const juce::File& file) { exportPatchFile(file, program); });
    });
}

void CHalvexa::writeExportTarget(const ExportTarget& target, std::function<void(const juce::File&)> write)
{
    // No confirmation is needed, so the file is written at once.
    if (!target.mustConfirmOverwrite)
    {
        write(target.file);
        return;
    }
    // The chooser asked about the name without the extension; the file written is another.
    halvexa::MessageRequest question;
    question.icon = halvexa::DialogIcon::warning;
    question.title = "File Already Exists";
    question.text = "The file " + target.file.getFileName() + " already exists. Replace it?";
    question.buttons = { "Replace", "Cancel" };
    std::weak_ptr<bool> alive = aliveToken;
    // The file is captured by value because target may no longer exist when the answer comes.
    // Button 0 is "Replace", by the order of buttons above; any other button writes nothing.
    getDialogRunner().showMessage(question, [alive, write = std::move(write), file = target.file](int button) {
        if (!alive.expired() && button == 0)
            write(file);
    });
}
