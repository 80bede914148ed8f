/*
 * Gives each wave its menu text, rejects names that cannot stand for a wave, and compares names on
 * the prefix a layer stores.
 */
#include "waves/WaveEntry.h"

#include "core/util/Utf8Prefix.h"

namespace
{
// Both names are cut to this many bytes before comparing.
constexpr size_t kStoredNameBytes = 31;
}

juce::String formatWaveItemName(int index, const juce::String& name)
{
    if (name.isEmpty())
        return {};
    // Index 7 and "Piano" give "007 Piano"; index 1234 gives "1234 Piano", as %.3d only pads.
    return juce::String::formatted("%.3d ", index) + name;
}

bool isAcceptableWaveName(const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
    {
        const juce::juce_wchar c = *p;
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

bool storedNamesMatch(const juce::String& stored, const juce::String& candidate)
{
    return utf8Prefix(stored, kStoredNameBytes) == utf8Prefix(candidate, kStoredNameBytes);
}
