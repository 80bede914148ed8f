#pragma once
// The voice's filters: the classic four-stage filter (also the noise low-pass and the formant's
// bands), the zero-delay four-pole filter, the allpass chain of the phaser type and the tanh ladder.
// Every state that can grow is limited, so full resonance on full-scale input stays bounded.

#include "core/dsp/FloatLanes.h"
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
// even in a, so it is formed on |a| without branches. T is float or FloatLanes.
template <typename T>
inline T tanhRatio(T a)
{
    const T ax = lanesMax(lanesAbs(a), T(1.0f / 65536.0f));
    const T c = lanesMin(ax, T(3.0f));
    return c * (27.0f + c * c) / ((27.0f + 9.0f * c * c) * ax);
}

// The five taps of one zero-delay filter sample from which the types form their outputs.
template <typename T>
struct NewFilterTaps
{
    T u0, w1, w2, w3, y4;
};

// One sample of the zero-delay filter on its four integrator states and the previous half input.
// k = 4 * resonance. T is float for one filter or FloatLanes for four side by side.
template <typename T>
inline NewFilterTaps<T> stepNewFilter(T& s0, T& s1, T& s2, T& s3, T& hPrev, T x, T g, T k)
{
    const T h = x / 16.0f;
    const T u = (h + hPrev) * 0.5f;
    hPrev = h;

    const T t0 = tanhRatio(2.0f * u - k * (s3 - u));
    const T t1 = tanhRatio(s0);
    const T t2 = tanhRatio(s1);
    const T t3 = tanhRatio(s2);
    const T t4 = tanhRatio(s3);
    const T G1 = 1.0f / (1.0f + g * t1);
    const T G2 = 1.0f / (1.0f + g * t2);
    const T G3 = 1.0f / (1.0f + g * t3);
    const T G4 = 1.0f / (1.0f + g * t4);

    const T a0 = g * t0 * G1;
    const T a1 = g * t1 * G2;
    const T a2 = g * t2 * G3;
    const T a3 = g * t3 * G4;
    const T P = a0 * a1 * a2 * a3;

    // Everything after the solve is linear in y4: u0 = uc - ud*y4 and each stage output
    // wi = wic - wid*y4. Forming the constant and slope parts while the division runs keeps the
    // per-sample chain short.
    const T tg1 = t1 * G1, tg2 = t2 * G2, tg3 = t3 * G3;
    const T uc = t0 * h * (k + 2.0f), ud = t0 * k;
    const T w1c = (g * uc + s0) * tg1, w1d = g * ud * tg1;
    const T w2c = (g * w1c + s1) * tg2, w2d = g * w1d * tg2;
    const T w3c = (g * w2c + s2) * tg3, w3d = g * w2d * tg3;

    const T y4 = (g * t3 * G3 * G4 * s2 + G4 * s3 + (g * t2 * G2 * G3) * a3 * s1
                  + (g * t1 * G1) * (g * t2 * G2) * (g * t3 * G3 * G4) * s0 + P * h * (k + 2.0f))
                 / (1.0f + P * k);

    const T u0 = uc - ud * y4;
    const T w1 = w1c - w1d * y4;
    const T w2 = w2c - w2d * y4;
    const T w3 = w3c - w3d * y4;
    s0 += 2.0f * g * (u0 - w1);
    s1 += 2.0f * g * (w1 - w2);
    s2 += 2.0f * g * (w2 - w3);
    s3 += 2.0f * g * (w3 - t4 * y4);
    return { u0, w1, w2, w3, y4 };
}

// A type's output from the taps (before the x8 and the model's compensation).
template <typename T>
inline T newFilterOutput(int type, const NewFilterTaps<T>& t)
{
    switch (type)
    {
        case LowPass12: return t.w2;
        case LowPass24: return t.y4;
        case HighPass24: return t.u0 - 4.0f * t.w1 + 6.0f * t.w2 - 4.0f * t.w3 + t.y4;
        case BandPass24: return 4.0f * t.w2 - 8.0f * t.w3 + 4.0f * t.y4;
        case BandReject24: return 3.0f * (t.w3 - t.y4) - t.u0;
        case HighPass12: return t.u0 - 2.0f * t.w1 + t.w2;
        default: return T(0.0f);
    }
}

// One sample of the zero-delay filter for types 0..5; returns the type's output (before the x8 and
// the model's compensation). k = 4 * resonance.
float processNewFilter(NewFilterState& s, float x, float g, float k, int type);

// Up to sixteen zero-delay filters of one type run side by side, in as few vectors as the lanes in
// use need: for more than four lanes eight-wide AVX2 vectors where the processor has them (chosen
// at run time), four-wide SSE vectors otherwise. Each sample of one voice depends on its previous one, so independent
// vectors keep the arithmetic units busy while a division of another is still under way. Lanes are
// independent, and every lane rounds exactly as processNewFilter does, whichever vectors run it.
constexpr int kFilterLanes = 16;
struct NewFilterLanes
{
    float s0[kFilterLanes] {}, s1[kFilterLanes] {}, s2[kFilterLanes] {}, s3[kFilterLanes] {};
    float hPrev[kFilterLanes] {};
    float k[kFilterLanes] {};
};
// count samples of lanes 0..used-1: x[v] is filtered in place with the gains g[v]. Lanes past used
// up to the end of the last vector run too, on x and g the caller points at silence.
void runNewFilterLanes(NewFilterLanes& lanes, float* const* x, const float* const* g, int type, int count, int used);
// Whether runNewFilterLanes takes AVX2 vectors for more than four lanes. Tests may force the
// four-wide form.
bool newFilterLanesUseAvx2();
void forceFourWideFilterLanes(bool fourWide);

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
