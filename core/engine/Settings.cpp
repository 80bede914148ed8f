#include "core/engine/Settings.h"

#include "core/util/StdFile.h"

#include <algorithm>

namespace
{
bool isAllowedPolyphony(uint8_t v)
{
    static constexpr uint8_t allowed[] = { 2, 4, 6, 8, 12, 16, 24, 32, 64, 128 };
    return std::find(std::begin(allowed), std::end(allowed), v) != std::end(allowed);
}
} // namespace

std::array<uint8_t, 6> HalvexaSettings::toBytes() const
{
    return { polyphony, renderQuality, hqDistortion, reservedSetting, padEcoMode, guiScale };
}

HalvexaSettings HalvexaSettings::fromBytes(const std::array<uint8_t, 6>& raw)
{
    HalvexaSettings s;
    s.polyphony = isAllowedPolyphony(raw[0]) ? raw[0] : 16;
    s.renderQuality = raw[1] <= 2 ? raw[1] : 1;
    s.hqDistortion = raw[2] <= 1 ? raw[2] : 1;
    s.reservedSetting = raw[3] >= 1 && raw[3] <= 4 ? raw[3] : 1;
    s.padEcoMode = raw[4];
    s.guiScale = raw[5] <= 2 || raw[5] == 20 ? raw[5] : 1;
    return s;
}

HalvexaSettings readSettingsFile(const juce::File& file)
{
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return {};
    std::array<uint8_t, 6> raw {};
    for (auto& b : raw)
        b = uint8_t(in.readByte());   // 0 past the end
    return HalvexaSettings::fromBytes(raw);
}

bool writeSettingsFile(const juce::File& file, const HalvexaSettings& settings)
{
    const auto bytes = settings.toBytes();
    return replaceFileAtomically(file, bytes.data(), bytes.size());
}
