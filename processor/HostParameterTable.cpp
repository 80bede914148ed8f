#include "processor/HostParameterTable.h"

#include <cmath>

juce::String hostParameterName(int index)
{
    if (!isHostParameterIndex(index))
        return {};
    const auto& p = kHostParameters[size_t(index)];
    juce::String name;
    name << juce::String::charToString(juce::juce_wchar('A' + p.layer)) << ":" << p.itemName;
    if (p.depthSuffix)
        name << "_S";
    return name;
}

const juce::String& hostParameterKey(int index)
{
    // Never destroyed: a host's thread may still set a parameter while the process exits.
    static const auto& keys = *new std::array<juce::String, kNumHostParameters>([] {
        std::array<juce::String, kNumHostParameters> k;
        for (size_t i = 0; i < k.size(); ++i)
            k[i] = kHostParameters[i].key;
        return k;
    }());
    static const auto& none = *new juce::String();
    return isHostParameterIndex(index) ? keys[size_t(index)] : none;
}

uint8_t hostValueToByte(float value, float scale)
{
    const float scaled = value * scale;
    if (!(scaled > 0.0f))  // also NaN
        return 0;
    if (scaled >= 255.0f)
        return 255;
    // The default rounding mode rounds halves to the even neighbour.
    return uint8_t(std::nearbyint(scaled));
}
