#pragma once
// The voice's filters: the classic four-stage filter (also the noise low-pass and the formant's
// bands), the zero-delay four-pole filter, the allpass chain of the phaser type and the tanh ladder.
// Every state that can grow is limited, so full resonance on full-scale input stays bounded.

#include "core/tables/LookupTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

constexpr int kNumFilterTypes = 12;
enum FilterType : uint8_t
{
    LowPass12, LowPass24, HighPass24, BandPass24, BandReject24, HighPass12,
    Formant24, Phaser8, XFilter12, XFilter24, YFilter12, YFilter24
};

constexpr float kStateLimit = 4.0f;
inline float limitState(float v) { return std::clamp(v, -kStateLimit, kStateLimit); }

// The classic filter's four one-pole stages and its input memory.
struct ClassicStages
{
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0;

    // One sample with input in (already minus the feedback); p and kk from the cutoff.
    void update(float in, float p, float kk)
    {
        const float n1 = (in + b0) * p - kk * b1;
        const float n2 = (n1 + b1) * p - kk * b2;
        const float n3 = (n2 + b2) * p - kk * b3;
        const float n4 = (n3 + b3) * p - kk * b4;
        b0 = in;
        b1 = n1;
        b2 = limitState(n2);
        b3 = limitState(n3);
        b4 = limitState(n4);
    }
};

// Coefficients of the classic stages for a cutoff f (already scaled by the rate).
struct ClassicCoefficients
{
    float p, kk, feedbackScale;  // feedback = resonance * feedbackScale * b4

    static ClassicCoefficients forCutoff(float f)
    {
        const float q = 1.0f - f;
        const float p = f + 0.8f * f * q;
        return { p, 2.0f * p - 1.0f, 1.0f + 0.5f * q * (1.0f - q + 5.6f * q * q) };
    }
};

// The classic output of types 0..5 from the stages and the fed-back input.
inline float classicOutput(int type, const ClassicStages& s, float in)
{
    switch (type)
    {
        case LowPass12: return s.b2;
        case LowPass24: return s.b4;
        case HighPass24: return in - s.b4;
        case BandPass24: return 3.0f * (s.b3 - s.b4);
        case BandReject24: return 3.0f * (s.b3 - s.b4) - in;
        case HighPass12: return in - s.b2;
        default: return 0.0f;
    }
}

// The zero-delay four-pole filter with tanh-ratio saturation in every stage.
struct NewFilterState
{
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    float hPrev = 0;
};

// Cutoff of the zero-delay filter in Hz for a control value (clamped to 0..1), before the 0.4*rate cap.
float newFilterCutoffHz(float c);

// The tan-warped gain g for a cutoff control at a rate.
float newFilterGain(float c, float sampleRate);

// tanh(a)/a through a rational approximation, with a kept at least 2^-16 away from 0. The ratio is
// even in a, so it is formed on |a| without branches.
inline float tanhRatio(float a)
{
    const float ax = std::max(std::fabs(a), 1.0f / 65536.0f);
    const float c = std::min(ax, 3.0f);
    return c * (27.0f + c * c) / ((27.0f + 9.0f * c * c) * ax);
}

// One sample of the zero-delay filter for types 0..5; returns the type's output (before the x8 and
// the model's compensation). k = 4 * resonance.
float processNewFilter(NewFilterState& s, float x, float g, float k, int type);

// The phaser type's eight first-order allpass stages with feedback.
struct AllpassChainState
{
    float stages[8] {};
    float feedback = 0;
};
float processAllpassChain(AllpassChainState& s, float input, float f, float resonance);

// The tanh ladder of types 8..11; mode 0/2 take 24 dB (s3), 1/3 take 12 dB (s1); modes 0 and 1 feed
// back half the input less.
struct LadderState
{
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
};
float processLadder(LadderState& s, float x, float f, float resonance, int mode);
