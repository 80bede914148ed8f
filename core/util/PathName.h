#pragma once
// The display name of a path: the text after its last separator (either slash, so paths written on
// Windows name the same thing here), cut before the last dot of that text when it has one. The skin
// folder ".../Skins/Silver Haze" is named "Silver Haze", ".../Night.old" "Night", and a file
// "Bank 1.fxb" "Bank 1". An empty path has an empty name.

#include <juce_core/juce_core.h>

inline juce::String nameOfPath(const juce::String& path)
{
    const int separator = juce::jmax(path.lastIndexOfChar('\\'), path.lastIndexOfChar('/'));
    const auto name = path.substring(separator + 1);
    const int dot = name.lastIndexOfChar('.');
    return dot >= 0 ? name.substring(0, dot) : name;
}
