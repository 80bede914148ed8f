// The drop rules: one file goes to the import for its kind; of several, the programs (program
// files and SysEx) fill consecutive program numbers from the current one and the rest is skipped.

#include "editor/FileDropPlan.h"

namespace filedrop
{
namespace
{
bool isSysExExtension(const juce::String& e)
{
    return e == ".syx" || e == ".ngf" || e == ".mid";
}

// What a drop of several files can import: programs only.
bool isProgramExtension(const juce::String& e)
{
    return isSysExExtension(e) || e == ".fxp";
}

bool isSingleFileExtension(const juce::String& e)
{
    return isProgramExtension(e) || e == ".fxb" || e == ".wav" || e == ".sf2" || e == ".hwb";
}

std::vector<DropStep> planSingleFile(const juce::String& path, int currentProgram)
{
    using Kind = DropStep::Kind;
    const auto extension = extensionOf(path);
    if (isSysExExtension(extension))
        return { { Kind::importSysEx, { path }, currentProgram } };
    if (extension == ".fxp")
        return { { Kind::loadProgram, { path }, currentProgram }, { Kind::reloadWaves, {}, -1 } };
    if (extension == ".fxb")
        return { { Kind::installBank, { path }, -1 } };
    if (extension == ".hwb")
    {
        // A wave bank travels with its bank: installing the bank beside it copies both.
        const auto bankFile = path.substring(0, path.length() - extension.length()) + ".fxb";
        return { { Kind::installBank, { bankFile }, -1 } };
    }
    if (extension == ".wav")
        return { { Kind::installWaves, { path }, -1 } };
    return {};  // ".sf2": accepted by the drag test, imported by nothing
}

std::vector<DropStep> planSeveralFiles(const juce::StringArray& paths, int currentProgram)
{
    using Kind = DropStep::Kind;
    std::vector<DropStep> steps;
    int counter = currentProgram;
    // Whether the current program was rewritten since the last wave reload.
    bool currentRewritten = false;
    for (const auto& path : paths)
    {
        // The bank ends at the last program: later files are left out, not wrapped onto program 0.
        if (counter > kLastProgram)
            break;
        const auto extension = extensionOf(path);
        if (isSysExExtension(extension))
        {
            steps.push_back({ Kind::importSysEx, { path }, counter++ });
            currentRewritten = false;  // the SysEx import reloads the current program's waves
        }
        else if (extension == ".fxp")
        {
            currentRewritten = currentRewritten || counter == currentProgram;
            steps.push_back({ Kind::loadProgram, { path }, counter++ });
        }
    }
    if (currentRewritten)
        steps.push_back({ Kind::reloadWaves, {}, -1 });
    return steps;
}
} // namespace

juce::String extensionOf(const juce::String& path)
{
    const int dot = path.lastIndexOfChar('.');
    const int separator = juce::jmax(path.lastIndexOfChar('/'), path.lastIndexOfChar('\\'));
    if (dot < 0 || dot < separator)
        return {};
    return path.substring(dot).toLowerCase();
}

bool isInterested(const juce::StringArray& paths, const ExistingFileTest& isExistingFile)
{
    if (paths.size() == 1)
        return isSingleFileExtension(extensionOf(paths[0])) && isExistingFile(paths[0]);
    for (const auto& path : paths)
        if (isProgramExtension(extensionOf(path)))
            return true;
    return false;
}

std::vector<DropStep> planDrop(const juce::StringArray& paths, int currentProgram,
                               const ExistingFileTest& isExistingFile)
{
    if (!isInterested(paths, isExistingFile))
        return {};
    return paths.size() == 1 ? planSingleFile(paths[0], currentProgram) : planSeveralFiles(paths, currentProgram);
}
} // namespace filedrop
