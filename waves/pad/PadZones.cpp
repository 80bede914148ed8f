/*
 * Builds a set's key zones and gives every MIDI key 0..127 to the zone with the nearest root.
 */
#include "waves/pad/PadZones.h"

#include <cstdlib>

std::vector<PadZone> splitIntoPadZones(const Wave* source)
{
    std::vector<PadZone> zones;
    // Roots 21, 25, ..., 105, which makes 22 zones.
    for (int root = kPadZoneFirstRoot; root < kPadZoneRootLimit; root += kPadZoneRootStep)
        zones.push_back({ source, {}, root, 0, 0 });
    return zones;
}

int findNearestZone(const std::vector<PadZone>& zones, int key)
{
    int best = -1;
    for (size_t z = 0; z < zones.size(); ++z)
        if (best < 0 || std::abs(zones[z].rootKey - key) < std::abs(zones[size_t(best)].rootKey - key))
            best = int(z);
    return best;
}

void assignZoneKeyRanges(std::vector<PadZone>& zones)
{
    for (auto& zone : zones)
    {
        // Sentinels, so the first key a zone receives sets both bounds; a zone receiving none
        // keeps them.
        zone.lowKey = 99999;
        zone.highKey = -99999;
    }
    for (int key = 0; key < 128; ++key)
    {
        // A tie goes to the earlier zone: key 23 lies 2 from 21 and from 25, so zone 21 takes
        // 0..23, zone 25 takes 24..27, and zone 105 takes 104..127.
        const int z = findNearestZone(zones, key);
        if (z < 0)
            return;
        auto& zone = zones[size_t(z)];
        zone.lowKey = std::min(zone.lowKey, key);
        zone.highKey = std::max(zone.highKey, key);
    }
}

std::vector<PadZone> makePadZones(const Wave* source, bool eco)
{
    // In eco mode the single zone at 60 receives all 128 keys.
    auto zones = eco ? std::vector<PadZone> { { source, {}, 60, 0, 0 } } : splitIntoPadZones(source);
    assignZoneKeyRanges(zones);
    return zones;
}
