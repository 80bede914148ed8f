#pragma once
// The one formula that turns a {value, depth} pair of a layer into its sounding value.

#include "core/bank/ProgramBank.h"

#include <algorithm>
#include <cstdint>

// source = velocity/127 (0 with Midi2Velocity_Mode), plus the wheel in wheel mode 4;
// result = clamp(value + depth * source + aftertouchAmount/127 * aftertouch, 0, 1).
inline float evaluateMorphPair(const MorphPair& pair, uint8_t velocity, float modWheel, const CLayer& layer,
                               int8_t aftertouchAmount, float aftertouch)
{
    float source = layer.Midi2Velocity_Mode ? 0.0f : float(velocity) / 127.0f;
    if (layer.Misc_Wheel_Mode == 4)
        source += modWheel;
    const float v = pair.value + pair.depth * source;
    const float withTouch = float(double(v) + double(aftertouchAmount) / 127.0 * double(aftertouch));
    return std::clamp(withTouch, 0.0f, 1.0f);
}
