/*
 * Renders PAD zones: each zone's fundamental comes from its root key, scaled by the source's
 * binScale, and its spectrum, built with a seeded phase generator, is quantised to 16 bits and
 * written as "<root>.wav". renderPadSet runs every zone in order on the calling thread and writes
 * the map only after all succeed.
 */
#include "waves/pad/PadRenderer.h"

#include "core/util/ChildFile.h"
#include "waves/pad/PadHarmonics.h"
#include "waves/pad/PadBands.h"
#include "waves/pad/PadWaveFile.h"

#include <cmath>

float padZoneFundamental(int rootKey)
{
    // Key 69 gives 440 Hz, key 81 gives 880 Hz.
    return 440.0f * std::pow(2.0f, float(rootKey - 69) / 12.0f);
}

std::vector<int16_t> renderPadWave(int rootKey, const PadParams& params, const std::vector<float>& harmonics,
                                   uint32_t seed, float binScale)
{
    PadPhaseGenerator generator(seed);
    // In single precision, so that a scale of 1 leaves the fundamental exactly as it is.
    const float f0 = padZoneFundamental(rootKey) * binScale;
    return quantisePadWave(buildPadSpectrum(f0, params, harmonics, generator));
}

bool renderPadZone(PadZone& zone, const PadParams& params, const std::vector<float>& harmonics, uint32_t seed)
{
    // A zone without a source uses a scale of 1.
    const float binScale = zone.source != nullptr ? padAnalysisWindow(*zone.source).binScale : 1.0f;
    const auto samples = renderPadWave(zone.rootKey, params, harmonics, seed, binScale);
    const std::string name = std::to_string(zone.rootKey) + ".wav";
    if (!writePadWav(plainChildFile(params.folder, name), samples))
        return false;
    // Set only after the write succeeds, so a failed zone keeps its former name.
    zone.fileName = name;
    return true;
}

uint32_t padZoneSeed(uint32_t baseSeed, size_t zoneIndex)
{
    // Index plus one, so zone 0 differs from baseSeed too; the product and sum wrap in 32 bits.
    return baseSeed + 0x9E3779B9u * uint32_t(zoneIndex + 1);
}

bool renderPadSet(const juce::File& folder, const Wave& source, bool eco, uint32_t baseSeed)
{
    auto zones = makePadZones(&source, eco);
    PadParams params;
    params.folder = folder;
    const auto harmonics = analysePadSource(source);
    for (size_t z = 0; z < zones.size(); ++z)
        if (!renderPadZone(zones[z], params, harmonics, padZoneSeed(baseSeed, z)))
            return false;
    return writePadSfz(zones, folder);
}
