/*
 * Derives the three sections' poles and mix gains from the rate, and runs the damped block form
 * over a buffer on a local copy of the states. The overloads without coefficients use the
 * process-wide set from engineData().
 */
#include "core/fx/SoftFilter.h"

#include "core/fx/SoftFilterSample.h"
#include "core/engine/EngineData.h"

#include <cmath>

SoftFilterCoefficients softFilterCoefficientsFor(int internalRate)
{
    const double fs = internalRate >= 1 ? double(internalRate) : 1.0;
    // Each pole is exp(-2π fc / fs) and its input gain is 1 - p, so each section alone has unit DC
    // gain; at 44.1 kHz p1 ≈ 0.99715.
    const double p1 = std::exp(-125.66370614359172 / fs);   // 2 pi 20 Hz
    const double p2 = std::exp(-1694.4868006103118 / fs);   // about 269.7 Hz
    const double p3 = std::exp(-25535.81822497236 / fs);    // about 4.06 kHz
    SoftFilterCoefficients c;
    // The gains come to about 10.22, 1.80 and 0.749, so the undamped sample form passes DC at
    // about 12.77.
    c.p1 = float(p1); c.oneMinusP1 = float(1.0 - p1); c.g1 = float(std::pow(10.0, 1.0095194085027726));
    c.p2 = float(p2); c.oneMinusP2 = float(1.0 - p2); c.g2 = float(std::pow(10.0, 0.25536044362292004));
    c.p3 = float(p3); c.oneMinusP3 = float(1.0 - p3); c.g3 = float(std::pow(10.0, -0.12541589648798493));
    return c;
}

namespace
{
// Tiny states become 0 (no subnormal stalls); the others are damped by 0.9.
inline float damp(float s)
{
    constexpr float kTiny = 1.0f / 4294967296.0f;
    // With the 0.9 factor, a section settles to 0.9(1 - p) / (1 - 0.9p) of a DC input: about 0.025
    // for the 20 Hz section at 44.1 kHz.
    return std::fabs(s) < kTiny ? 0.0f : s * 0.9f;
}

inline float softFilterBlockSample(float* s, float x, const SoftFilterCoefficients& c)
{
    s[0] = damp(c.p1 * s[0] + c.oneMinusP1 * x);
    s[1] = damp(c.p2 * s[1] + c.oneMinusP2 * x);
    s[2] = damp(c.p3 * s[2] + c.oneMinusP3 * x);
    return c.g1 * s[0] + c.g2 * s[1] + c.g3 * s[2];
}
} // namespace

void processSoftFilter(SoftFilterState& state, float* buffer, int n, const SoftFilterCoefficients& c)
{
    float s[3] = { state.s[0], state.s[1], state.s[2] };
    int i = 0;
    // Four samples per pass, then the rest one by one; the result matches a plain loop.
    for (; i + 4 <= n; i += 4)
    {
        buffer[i] = softFilterBlockSample(s, buffer[i], c);
        buffer[i + 1] = softFilterBlockSample(s, buffer[i + 1], c);
        buffer[i + 2] = softFilterBlockSample(s, buffer[i + 2], c);
        buffer[i + 3] = softFilterBlockSample(s, buffer[i + 3], c);
    }
    for (; i < n; ++i)
        buffer[i] = softFilterBlockSample(s, buffer[i], c);
    state.s[0] = s[0];
    state.s[1] = s[1];
    state.s[2] = s[2];
}

float processSoftFilterSample(SoftFilterState& state, float x)
{
    return processSoftFilterSample(state.s, x, engineData().softFilter);
}

void processSoftFilter(SoftFilterState& state, float* buffer, int n)
{
    processSoftFilter(state, buffer, n, engineData().softFilter);
}
