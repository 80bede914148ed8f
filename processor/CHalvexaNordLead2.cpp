// Nord Lead 2 SysEx as the processor's commands: the edited layer of programs exported as a
// program or bank dump, files imported into consecutive programs, and the three file dialogs.

#include "processor/CHalvexa.h"

#include "processor/PatchDialogFolders.h"
#include "core/bank/SharedRecordCopy.h"
#include "core/util/StdFile.h"
#include "patches/NordLead2Sysex.h"
#include "patches/PatchFileNames.h"

#include <filesystem>
#include <memory>

namespace
{
// Larger files are no SysEx library (a bank dump is 15 KB); they are not read.
constexpr juce::int64 kMaxImportBytes = 64 * 1024 * 1024;

PatchFileResult writeBytes(const juce::File& file, const std::vector<uint8_t>& bytes)
{
    return replaceFileAtomically(file, bytes.data(), bytes.size()) ? PatchFileResult::ok
                                                                  : PatchFileResult::cannotWrite;
}
} // namespace

int CHalvexa::editLayerIndex() const
{
    return loadRelaxed(bank->globals.editLayer) & 3;
}

PatchFileResult CHalvexa::writeNordLead2Program(const juce::File& file, int program)
{
    return writeBytes(file, nord_lead2::encodeProgram(bank->programs[program & 127].layers[editLayerIndex()]));
}

PatchFileResult CHalvexa::writeNordLead2Bank(const juce::File& file, int first)
{
    return writeBytes(file, nord_lead2::encodeBank(*bank, first, editLayerIndex()));
}

int CHalvexa::importNordLead2Data(const juce::File& file, int first)
{
    // Only regular files: a device or a pipe may never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file.getFullPathName().toStdString(), error))
        return 0;
    juce::FileInputStream in(file);
    const auto size = in.openedOk() ? in.getTotalLength() : -1;
    if (size < 0 || size > kMaxImportBytes)
        return 0;
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock(bytes, size);
    return importNordLead2Messages(static_cast<const uint8_t*>(bytes.getData()), bytes.getSize(),
                                   nord_lead2::programNameForFile(file), first);
}

int CHalvexa::importNordLead2Messages(const uint8_t* data, size_t size, const std::string& programName, int first)
{
    const auto messages = nord_lead2::findMessages(data, size);
    // Imported into a copy, then copied in field by field: the renderer reads the current program
    // meanwhile. The lock keeps a host's state capture from meeting half of it.
    auto image = std::make_unique<CProgramBank>();
    const juce::ScopedLock lock(renderLock);
    copySharedBank(*image, *bank);
    nord_lead2::importMessages(*image, editLayerIndex(), messages, first, programName);
    for (size_t n = 0; n < messages.size(); ++n)
    {
        const int program = (first + int(n)) & 127;
        copySharedProgram(bank->programs[program], image->programs[program]);
    }
    return int(messages.size());
}

int CHalvexa::importNordLead2File(const juce::File& file, int first)
{
    const int imported = importNordLead2Data(file, first);
    // The imported programs carry no waves: the old wave sets must stop sounding.
    loadProgramWaves();
    sendChangeMessage();
    return imported;
}

int CHalvexa::importNordLead2Bytes(const uint8_t* data, size_t size, const std::string& programName, int first)
{
    const int imported = importNordLead2Messages(data, size, programName, first);
    loadProgramWaves();
    sendChangeMessage();
    return imported;
}

int CHalvexa::importNordLead2Files(const juce::Array<juce::File>& files)
{
    int imported = 0;
    for (int i = 0; i < files.size(); ++i)
        imported += importNordLead2Data(files[i], currentProgram + i);
    loadProgramWaves();
    sendChangeMessage();
    return imported;
}

void CHalvexa::importNordLead2()
{
    halvexa::FileRequest request;
    request.mode = halvexa::FileRequest::Mode::openFiles;
    request.title = "Import Nord Lead 2 (*.syx, *.ngf, *.mid)";
    request.startFolder = patchDialogStartFolder(PatchDialog::importNordLead2);
    request.patterns = "*.syx;*.ngf;*.mid";
    std::weak_ptr<bool> alive = aliveToken;
    getDialogRunner().chooseFiles(request, [this, alive](juce::Array<juce::File> files) {
        if (!alive.expired() && !files.isEmpty())
            importNordLead2Files(files);
    });
}

PatchFileResult CHalvexa::exportSysEx(const juce::File& target, bool program)
{
    rememberPatchDialogFolder(program ? PatchDialog::exportSysExProgram : PatchDialog::exportSysExBank, target);
    return program ? writeNordLead2Program(target, currentProgram) : writeNordLead2Bank(target, currentProgram);
}

void CHalvexa::exportSysExDialog(bool program)
{
    halvexa::FileRequest request;
    request.mode = halvexa::FileRequest::Mode::saveFile;
    request.title = program ? "Export SysEx Program (*.syx)" : "Export SysEx Bank (*.syx)";
    request.startFolder = patchDialogStartFolder(program ? PatchDialog::exportSysExProgram
                                                         : PatchDialog::exportSysExBank);
    request.patterns = "*.syx";
    std::weak_ptr<bool> alive = aliveToken;
    getDialogRunner().chooseFiles(request, [this, alive, program](juce::Array<juce::File> files) {
        if (alive.expired() || files.isEmpty())
            return;
        writeExportTarget(resolveExportTarget(files.getFirst(), juce::String(".syx")),
                          [this, program](const juce::File& file) { exportSysEx(file, program); });
    });
}

void CHalvexa::exportSysExProgram()
{
    exportSysExDialog(true);
}

void CHalvexa::exportSysExBank()
{
    exportSysExDialog(false);
}
