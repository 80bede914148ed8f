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

juce::Array<juce::File> filesOf(const juce::StringArray& paths)
{
    juce::Array<juce::File> files;
    for (const auto& path : paths)
        files.add(juce::File(path));
    return files;
}

void perform(CHalvexa& synth, const filedrop::DropStep& step)
{
    using Kind = filedrop::DropStep::Kind;
    switch (step.kind)
    {
        case Kind::importSysEx: synth.importNordLead2File(juce::File(step.paths[0]), step.program); break;
        case Kind::loadProgram: synth.loadProgramFile(juce::File(step.paths[0]), step.program); break;
        case Kind::installBank: synth.installBank(juce::File(step.paths[0])); break;
        case Kind::installWaves: synth.installUserWaves(filesOf(step.paths)); break;
        case Kind::reloadWaves: synth.loadProgramWaves(); break;
    }
}
} // namespace

bool CHalvexaEditor::isInterestedInFileDrag(const juce::StringArray& files)
{
    return filedrop::isInterested(files, isExistingFile);
}

void CHalvexaEditor::filesDropped(const juce::StringArray& files, int, int)
{
    for (const auto& step : filedrop::planDrop(files, synth.getCurrentProgram(), isExistingFile))
        perform(synth, step);
}
