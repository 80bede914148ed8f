#pragma once
// The one formula that turns a {value, depth} pair of a layer into its sounding value.

#include "core/bank/ProgramBank.h"

#include "core/util/RelaxedAtomic.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The source a pair's depth scales: velocity/127 (0 with Midi2Velocity_Mode), plus the wheel in
// wheel mode 4.
inline float morphSource(uint8_t velocityMode, uint8_t wheelMode, uint8_t velocity, float modWheel)
{
    float source = velocityMode != 0 ? 0.0f : float(velocity) / 127.0f;
    if (wheelMode == 4)
        source += modWheel;
    return source;
}

// clamp(value + depth * source + aftertouchAmount/127 * aftertouch, 0, 1).
inline float morphValue(float value, float depth, float source, int8_t aftertouchAmount, float aftertouch)
{
    float v = value + depth * source;
    // Adding a zero leaves v as it is; the division runs only when aftertouch moves the value.
    if (aftertouchAmount != 0 && aftertouch != 0.0f)
        v = float(double(v) + double(aftertouchAmount) / 127.0 * double(aftertouch));
    if (!(v > 0.0f))
        return 0.0f;  // also a NaN from a damaged file
    return v < 1.0f ? v : 1.0f;
}

// The pair's sounding value from the layer's current bytes. Inline: a voice evaluates some fifteen
// pairs when it starts.
inline float evaluateMorphPair(const MorphPair& pair, uint8_t velocity, float modWheel, const CLayer& layer,
                               int8_t aftertouchAmount, float aftertouch)
{
    // The pair and the two modes may be written by the host meanwhile: each is read once, atomically.
    const float source = morphSource(loadRelaxed(layer.Midi2Velocity_Mode), loadRelaxed(layer.Misc_Wheel_Mode),
                                     velocity, modWheel);
    return morphValue(loadRelaxed(pair.value), loadRelaxed(pair.depth), source, aftertouchAmount, aftertouch);
}

// Aftertouch_Sense slot of the pair at each offset of CLayer (-1 where no pair starts).
const std::array<int8_t, sizeof(CLayer)>& layerAftertouchSlots();

// The same with the pair's own Aftertouch_Sense entry, looked up by its place in the layer.
inline float evaluateLayerPair(const CLayer& layer, const MorphPair CLayer::*pair, uint8_t velocity, float modWheel,
                               float aftertouch)
{
    const MorphPair& p = layer.*pair;
    const auto offset = size_t(reinterpret_cast<const uint8_t*>(&p) - reinterpret_cast<const uint8_t*>(&layer));
    const int8_t slot = layerAftertouchSlots()[offset];
    const int8_t amount = slot >= 0 ? loadRelaxed(layer.Aftertouch_Sense[slot]) : 0;
    return evaluateMorphPair(p, velocity, modWheel, layer, amount, aftertouch);
}
