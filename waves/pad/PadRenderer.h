#pragma once
// The pure PAD renderer: headless and seeded. It renders one zone, or a whole set in order on the
// calling thread (tests, benchmarks and the threaded runner share its steps).

#include "waves/pad/PadParams.h"
#include "waves/pad/PadZones.h"

#include <cstdint>
#include <vector>

// The fundamental of a zone's root key (key 69 = 440 Hz).
float padZoneFundamental(int rootKey);

// The kWaveLength 16-bit samples of one zone, harmonic k of the analysis sounding at k * binScale
// times the root key's fundamental (padAnalysisWindow gives the source's binScale).
std::vector<int16_t> renderPadWave(int rootKey, const PadParams& params, const std::vector<float>& harmonics,
                                   uint32_t seed, float binScale = 1.0f);

// Renders zone (harmonics analysed from zone.source) into params.folder as "<root>.wav" and sets its fileName. False when the file was
// not written.
bool renderPadZone(PadZone& zone, const PadParams& params, const std::vector<float>& harmonics, uint32_t seed);

// The phase seed of zone index in a set rendered from baseSeed.
uint32_t padZoneSeed(uint32_t baseSeed, size_t zoneIndex);

// Renders every zone of a set of source into folder (which must exist), then writes its map "ps.sfz"
// last, and only when every zone was written. False when anything failed.
bool renderPadSet(const juce::File& folder, const Wave& source, bool eco, uint32_t baseSeed);
