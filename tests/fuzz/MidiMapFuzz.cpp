// MIDI controller maps and "config.xml" from disk: the safe XML checks and the parser behind them
// take any bytes; a config's map name is followed only to a file directly inside "MIDI". The first
// byte chooses which reader gets the rest.
#include "FuzzChecks.h"
#include "core/midi/CMidiMap.h"
#include "core/midi/MidiMapConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    if ((data[0] & 1) == 0)
    {
        CMidiMap::Tables tables;
        CMidiMap::parseMapText(text, length, tables);
    }
    else if (const auto config = parseMidiConfigText(text, length))
    {
        const juce::File midi("/data/MIDI");
        const auto map = mapFileNamedBy(*config, midi);
        fuzzCheck(map == juce::File() || map.getParentDirectory() == midi);
    }
    return 0;
}
