#pragma once
// "halvexa.cfg": six settings bytes, no header, in the "Config" folder.

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

struct HalvexaSettings
{
    uint8_t polyphony = 16;
    uint8_t renderQuality = 1;   // 0 half rate, 1 host rate, 2 double rate
    uint8_t hqDistortion = 1;
    uint8_t reservedSetting = 1;
    uint8_t padEcoMode = 1;
    uint8_t guiScale = 1;        // 0 = 1.0x, 1 = 1.5x, 2 = 2.0x, 20 kept as it is

    std::array<uint8_t, 6> toBytes() const;
    // Takes six raw bytes and corrects each into its allowed set.
    static HalvexaSettings fromBytes(const std::array<uint8_t, 6>& raw);
};

// Missing file: defaults. Short file: the missing bytes read as 0 and are then corrected.
HalvexaSettings readSettingsFile(const juce::File& file);
// Replaces the file through a temporary; false when it could not be written.
bool writeSettingsFile(const juce::File& file, const HalvexaSettings& settings);
