#include "core/engine/Settings.h"

#include "core/util/RegularFile.h"
#include "core/util/StdFile.h"

#include <algorithm>
#include <cstring>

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
    // Only the first six bytes count; the whole file is read, so a larger one is no settings file.
    const auto bytes = readRegularFile(file, 4096);
    if (!bytes)
        return {};
    std::array<uint8_t, 6> raw {};   // 0 past the end
    std::memcpy(raw.data(), bytes->data(), std::min(bytes->size(), raw.size()));
    return HalvexaSettings::fromBytes(raw);
}

bool writeSettingsFile(const juce::File& file, const HalvexaSettings& settings)
{
    const auto bytes = settings.toBytes();
    // Every processor writes the settings as it goes (a host's scan builds and drops one): a file
    // that already holds them is left as it is.
    const auto current = readRegularFile(file, bytes.size());
    if (current && current->size() == bytes.size() && std::memcmp(current->data(), bytes.data(), bytes.size()) == 0)
        return true;
    return replaceFileAtomically(file, bytes.data(), bytes.size());
}
