/*
 * Builds file paths by joining the name to the folder as plain text, so an outside name can only
 * reach one entry directly inside the given folder. Relative command-line paths resolve against
 * the current working folder.
 */
#include "core/util/ChildFile.h"

bool isPlainFileName(const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    // Each code point is checked, because a slash or backslash would let the name step into
    // another folder.
    for (const auto c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

juce::File plainChildFile(const juce::File& folder, const juce::String& name)
{
    if (!isPlainFileName(name) || folder.getFullPathName().isEmpty())
        return {};
    return juce::File(folder.getFullPathName() + juce::File::getSeparatorString() + name);
}

juce::File commandLineFile(const juce::String& path)
{
    if (path.isEmpty())
        return {};
    if (path.startsWith(juce::File::getSeparatorString()))
        return juce::File(path);
    return juce::File(juce::File::getCurrentWorkingDirectory().getFullPathName() + juce::File::getSeparatorString()
                      + path);
}
