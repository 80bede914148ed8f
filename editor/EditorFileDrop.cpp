// Files dragged onto the editor: programs, banks, wave banks, WAV and SysEx files. The rules are
// in FileDropPlan; here the steps are handed to the processor's import operations, which show
// their own messages and send their own change messages.

#include "editor/CHalvexaEditor.h"
#include "editor/FileDropPlan.h"

namespace
{
bool isExistingFile(const juce::String& path)
{
    return juce::File::isAbsolutePath(path) && juce::File(path).existsAsFile();
}

// Dropped paths are absolute; anything else becomes no file, which every import ignores.
juce::File fileOf(const juce::String& path)
{
    return juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
}

juce::Array<juce::File> filesOf(const juce::StringArray& paths)
{
    juce::Array<juce::File> files;
    for (const auto& path : paths)
        files.add(fileOf(path));
    return files;
}

void performStep(CHalvexa& synth, const filedrop::DropStep& step)
{
    using Kind = filedrop::DropStep::Kind;
    switch (step.kind)
    {
        case Kind::importSysEx: synth.importNordLead2File(fileOf(step.paths[0]), step.program); break;
        case Kind::loadProgram: synth.loadProgramFile(fileOf(step.paths[0]), step.program); break;
        case Kind::installBank: synth.installBank(fileOf(step.paths[0])); break;
        case Kind::installWaves: synth.installUserWaves(filesOf(step.paths)); break;
        case Kind::reloadWaves: synth.loadProgramWaves(); break;
    }
}
} // namespace

bool CHalvexaEditor::isInterestedInFileDrag(const juce::StringArray& files)
{
    return filedrop::isInterested(files, isExistingFile);
}

// Every import sends its own change message, and the SysEx import reloads the current program's
// waves itself, so the plan asks for a reload only after a program file rewrote that program.
void CHalvexaEditor::filesDropped(const juce::StringArray& files, int, int)
{
    for (const auto& step : filedrop::planDrop(files, synth.getCurrentProgram(), isExistingFile))
        performStep(synth, step);
}
