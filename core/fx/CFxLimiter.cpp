/*
 * Rides a per-sample gain to hold peaks near a 0.75 ceiling. The gain follows its target with a 3
 * ms coefficient when falling and 150 ms when rising, and it carries over between blocks.
 */
#include "core/fx/CFxLimiter.h"

#include <cmath>

namespace
{
constexpr float kCeiling = 0.75f;

inline float limitSample(float x, float& gain, float attack, float release)
{
    const float magnitude = std::fabs(x);
    const float target = magnitude > kCeiling ? kCeiling / magnitude : 1.0f;
    const float k = gain > target ? attack : release;
    // At gain 1, a sample of 1.5 gives a target of 0.5, so the gain becomes 0.5 + attack*0.5. A
    // first loud sample therefore still passes above the ceiling.
    gain = (1.0f - k) * target + k * gain;
    return x * gain;
}
} // namespace

void CFxLimiter::process(float* buffer, int n, float sampleRate)
{
    // A rate that is zero, negative or NaN leaves the buffer untouched.
    if (n <= 0 || !(sampleRate > 0.0f))
        return;
    const float perMs = sampleRate / 1000.0f;
    const float attack = std::exp(-1.0f / (perMs * 3.0f));
    const float release = std::exp(-1.0f / (perMs * 150.0f));

    float g = gain;
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        buffer[i] = limitSample(buffer[i], g, attack, release);
        buffer[i + 1] = limitSample(buffer[i + 1], g, attack, release);
        buffer[i + 2] = limitSample(buffer[i + 2], g, attack, release);
        buffer[i + 3] = limitSample(buffer[i + 3], g, attack, release);
    }
    for (; i < n; ++i)
        buffer[i] = limitSample(buffer[i], g, attack, release);
    gain = g;
}
