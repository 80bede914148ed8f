#include "core/voice/VoiceFilters.h"

#include "core/util/SafeClamp.h"

#include <cmath>

float newFilterCutoffHz(float c)
{
    const double m = double(clampOrLow(c, 0.0f, 1.0f)) * 127.0 + 1.0;
    double lnFc;
    if (m <= 96.0)
        lnFc = 0.057680319055943965 * m + 3.0245725757575808;
    else
        lnFc = 15.015465914987017 * m - 421.36275552584607 - 0.19686624922930068 * m * m
               + 0.0011481312019170852 * m * m * m - 2.50820752450445e-6 * m * m * m * m;
    return float(std::exp(lnFc));
}

float newFilterGain(float c, float sampleRate)
{
    const float fc = std::min(newFilterCutoffHz(c), 0.4f * sampleRate);
    return std::tan(tables::kPi * fc / sampleRate);
}

float processNewFilter(NewFilterState& s, float x, float g, float k, int type)
{
    const float h = x / 16.0f;
    const float u = (h + s.hPrev) * 0.5f;
    s.hPrev = h;

    const float t0 = tanhRatio(2.0f * u - k * (s.s3 - u));
    const float t1 = tanhRatio(s.s0);
    const float t2 = tanhRatio(s.s1);
    const float t3 = tanhRatio(s.s2);
    const float t4 = tanhRatio(s.s3);
    const float G1 = 1.0f / (1.0f + g * t1);
    const float G2 = 1.0f / (1.0f + g * t2);
    const float G3 = 1.0f / (1.0f + g * t3);
    const float G4 = 1.0f / (1.0f + g * t4);

    const float a0 = g * t0 * G1;
    const float a1 = g * t1 * G2;
    const float a2 = g * t2 * G3;
    const float a3 = g * t3 * G4;
    const float P = a0 * a1 * a2 * a3;

    // Everything after the solve is linear in y4: u0 = uc - ud*y4 and each stage output
    // wi = wic - wid*y4. Forming the constant and slope parts while the division runs keeps the
    // per-sample chain short.
    const float tg1 = t1 * G1, tg2 = t2 * G2, tg3 = t3 * G3;
    const float uc = t0 * h * (k + 2.0f), ud = t0 * k;
    const float w1c = (g * uc + s.s0) * tg1, w1d = g * ud * tg1;
    const float w2c = (g * w1c + s.s1) * tg2, w2d = g * w1d * tg2;
    const float w3c = (g * w2c + s.s2) * tg3, w3d = g * w2d * tg3;

    const float y4 = (g * t3 * G3 * G4 * s.s2 + G4 * s.s3 + (g * t2 * G2 * G3) * a3 * s.s1
                      + (g * t1 * G1) * (g * t2 * G2) * (g * t3 * G3 * G4) * s.s0 + P * h * (k + 2.0f))
                     / (1.0f + P * k);

    const float u0 = uc - ud * y4;
    const float w1 = w1c - w1d * y4;
    const float w2 = w2c - w2d * y4;
    const float w3 = w3c - w3d * y4;
    s.s0 += 2.0f * g * (u0 - w1);
    s.s1 += 2.0f * g * (w1 - w2);
    s.s2 += 2.0f * g * (w2 - w3);
    s.s3 += 2.0f * g * (w3 - t4 * y4);

    switch (type)
    {
        case LowPass12: return w2;
        case LowPass24: return y4;
        case HighPass24: return u0 - 4.0f * w1 + 6.0f * w2 - 4.0f * w3 + y4;
        case BandPass24: return 4.0f * w2 - 8.0f * w3 + 4.0f * y4;
        case BandReject24: return 3.0f * (w3 - y4) - u0;
        case HighPass12: return u0 - 2.0f * w1 + w2;
        default: return 0.0f;
    }
}

float processAllpassChain(AllpassChainState& s, float input, float f, float resonance)
{
    // At resonance 1 the loop has a pole on the unit circle: the states are limited like the
    // classic stages'.
    float u = resonance * s.feedback + input;
    const float a = (1.0f - f) / (1.0f + f);
    for (float& state : s.stages)
    {
        const float y = state - a * u;
        state = limitState(u + a * y);
        u = y;
    }
    s.feedback = limitState(u);
    return s.feedback + input;
}

float processLadder(LadderState& s, float x, float f, float resonance, int mode)
{
    const float p = std::min(0.8f, 2.0f * (f + 0.8f * f * (1.0f - f)));
    const float q = 1.0f - f;
    float fbs = s.s3;
    if (mode == 0 || mode == 1)
        fbs -= x * 0.5f;
    fbs *= (1.0f + 0.5f * q * (1.0f - q + 5.6f * q * q)) * 2.0f * resonance;
    const float v = tanhLookup(x - fbs);
    s.s0 += (v - s.s0) * p;
    s.s1 += (s.s0 - s.s1) * p;
    s.s2 += (s.s1 - s.s2) * p;
    s.s3 += (s.s2 - s.s3) * p;
    return (mode & 1) ? s.s1 : s.s3;
}
