#pragma once
// One sample of the soft tone filter's three one-pole sections on the given coefficients;
// it colours oscillator 2's noise.

#include "core/fx/SoftFilter.h"

inline float processSoftFilterSample(float* s, float x, const SoftFilterCoefficients& c)
{
    s[0] = c.p1 * s[0] + c.oneMinusP1 * x;
    s[1] = c.p2 * s[1] + c.oneMinusP2 * x;
    s[2] = c.p3 * s[2] + c.oneMinusP3 * x;
    return c.g1 * s[0] + c.g2 * s[1] + c.g3 * s[2];
}
