#pragma once
// The 32-bit phase step of an LFO: trunc(hz * 2^32 / sampleRate), computed in double and held
// inside the 32-bit range for any rate a caller can pass.

#include <cstdint>

inline uint32_t phaseIncrementFor(double hz, double sampleRate)
{
    if (!(sampleRate >= 1.0))
        sampleRate = 1.0;
    double step = hz * 4294967296.0 / sampleRate;
    if (!(step >= 0.0))
        step = 0.0;
    if (step > 4294967295.0)
        step = 4294967295.0;
    return uint32_t(step);
}
