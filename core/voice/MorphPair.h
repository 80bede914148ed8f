#pragma once
// The one formula that turns a {value, depth} pair of a layer into its sounding value.

#include "core/bank/ProgramBank.h"

#include <cstdint>

// source = velocity/127 (0 with Midi2Velocity_Mode), plus the wheel in wheel mode 4;
// result = clamp(value + depth * source + aftertouchAmount/127 * aftertouch, 0, 1).
float evaluateMorphPair(const MorphPair& pair, uint8_t velocity, float modWheel, const CLayer& layer,
                        int8_t aftertouchAmount, float aftertouch);

// The same with the pair's own Aftertouch_Sense entry, looked up by its place in the layer.
float evaluateLayerPair(const CLayer& layer, const MorphPair CLayer::*pair, uint8_t velocity, float modWheel,
                        float aftertouch);
