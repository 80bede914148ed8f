#pragma once
// The voice's waveshaper: three curves, optionally run at twice the rate through half-band
// sections so that the shaping aliases less.

#include "core/dsp/CBiquadFPU.h"
#include "core/tables/LookupTables.h"

#include <cmath>

enum WaveshaperMode : uint8_t { ShaperOff = 0, ShaperNegativeHalf = 1, ShaperSymmetric = 2, ShaperSineTanh = 3 };

inline float shapeSample(float v, int mode)
{
    switch (mode)
    {
        case ShaperNegativeHalf: return v < 0.0f ? 0.5f * tanhLookup(12.0f * v) : v;
        case ShaperSymmetric: return 0.5f * tanhLookup(12.0f * v);
        case ShaperSineTanh: return v < 0.0f ? 0.5f * std::sin(12.0f * v) : 0.5f * tanhLookup(12.0f * v);
        default: return v;
    }
}

// Six sections: up-sampling 0..2 and down-sampling 3..5, each with its own state.
struct DistortionFilters
{
    CBiquadFPU sections[6];

    DistortionFilters();
    void reset();

    // The shaped sample at twice the rate: (2v, 0) up, both shaped, both down; the first is kept.
    float processOversampled(float v, int mode)
    {
        float a = up(2.0f * v);
        float b = up(0.0f);
        a = shapeSample(a, mode);
        b = shapeSample(b, mode);
        const float out = down(a);
        down(b);
        return out;
    }

private:
    float up(float x) { return sections[2].processSample(sections[1].processSample(sections[0].processSample(x))); }
    float down(float x) { return sections[5].processSample(sections[4].processSample(sections[3].processSample(x))); }
};

inline float processDistortion(DistortionFilters& filters, float v, int mode, bool highQuality)
{
    if (mode == ShaperOff)
        return v;
    return highQuality ? filters.processOversampled(v, mode) : shapeSample(v, mode);
}
