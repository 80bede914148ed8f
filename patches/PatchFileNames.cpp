#include "patches/PatchFileNames.h"

#include "core/util/ChildFile.h"

ExportTarget resolveExportTarget(const juce::File& chosen, bool program)
{
    return resolveExportTarget(chosen, juce::String(program ? ".fxp" : ".fxb"));
}

ExportTarget resolveExportTarget(const juce::File& chosen, const juce::String& extension)
{
    const auto path = chosen.getFullPathName();
    if (path.endsWith(extension))
        return { chosen, false };
    const juce::File withExtension(path + extension);
    return { withExtension, withExtension.exists() };
}

juce::File presetFileForProgramName(const juce::File& folder, const juce::String& programName)
{
    juce::String name;
    for (auto c : programName)
        if (c >= 0x20 && c != 0x7F)
            name += juce::String::charToString(c);
    // Removes path separators and the other characters file systems reject.
    name = juce::File::createLegalFileName(name).trim();
    while (name.startsWithChar('.'))
        name = name.substring(1).trimStart();
    if (name.isEmpty())
        name = "Program";
    // A leading "~" stays part of the name instead of meaning the home folder.
    return plainChildFile(folder, name + ".fxp");
}
