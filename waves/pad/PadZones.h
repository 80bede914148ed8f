#pragma once
// The key zones of a PAD set: 22 zones with roots 21, 25, ..., 105 or, in eco mode, one at 60.

#include "waves/CWaveSet.h"

#include <vector>

constexpr int kPadZoneFirstRoot = 21;
constexpr int kPadZoneRootStep = 4;
constexpr int kPadZoneRootLimit = 109;   // roots stay below it
constexpr int kPadZoneCount = (kPadZoneRootLimit - kPadZoneFirstRoot + kPadZoneRootStep - 1) / kPadZoneRootStep;
static_assert(kPadZoneCount == 22);

// The 22 zones of a normal set, all sharing source, key ranges not yet assigned.
std::vector<PadZone> splitIntoPadZones(const Wave* source);
// Gives each key 0..127 to the zone whose root is nearest (the earlier zone on a tie) and sets each
// zone's lowKey/highKey to the smallest and largest key it received.
void assignZoneKeyRanges(std::vector<PadZone>& zones);
// Index of the zone whose root is nearest to key (the earlier one on a tie); -1 for no zones.
int findNearestZone(const std::vector<PadZone>& zones, int key);
// The zones of a set with their key ranges: one zone at 60 in eco mode, else the 22.
std::vector<PadZone> makePadZones(const Wave* source, bool eco);
