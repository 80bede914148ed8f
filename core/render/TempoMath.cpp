/*
 * Turns tempo and 0..1 control values into lengths in samples at the internal rate. Every tempo
 * goes through sanitizeTempo, so no division sees a zero or non-finite tempo.
 */
#include "core/render/TempoMath.h"

#include <algorithm>
#include <cmath>

double sanitizeTempo(double bpm)
{
    return std::isfinite(bpm) && bpm > 0.0 ? bpm : kDefaultTempo;
}

float sixteenthSamples(float internalRate, double tempo)
{
    // A sixteenth lasts 15/bpm seconds: 44100·15/120 = 5512.5 samples.
    return float(internalRate * 15.0 / sanitizeTempo(tempo));
}

float lfoPeriodSamples(float v, bool sync, float internalRate, double tempo)
{
    if (sync)
    {
        const float u = 1.0f - v;
        return sixteenthSamples(internalRate, tempo) * std::max(0.5f, std::floor(u * u * 128.0f));
    }
    return std::exp2(-11.0f * v) * 564500.0f * internalRate / 44100.0f;
}

int delaySamples(float v, bool sync, float internalRate, double tempo)
{
    double samples = sync ? double(sixteenthSamples(internalRate, tempo)) * std::max(0.5, std::floor(double(v) * 16.0))
                          : double(v) * double(v) * double(internalRate);
    if (!std::isfinite(samples))
        samples = 16.0;
    return int(std::clamp(std::trunc(samples), 16.0, 65535.0));
}

float gateStepSamples(float internalRate, double tempo, uint8_t gateSpeed)
{
    const double speed = gateSpeed == 3 ? 2.0 : gateSpeed == 5 ? 0.5 : 1.0;
    // 7.5/bpm seconds is a 32nd note: 2756.25 samples at 44.1 kHz and 120 BPM, and 1378.125 at
    // speed 3.
    return float(internalRate * 7.5 / sanitizeTempo(tempo) / speed);
}
