/*
 * Holds the zero-delay filter's cutoff mapping, its tan-warped gain and its scalar step, the
 * phaser's allpass chain and the tanh ladder. It also sends lane runs of the zero-delay filter to
 * eight-wide AVX2 vectors or to the four-wide form. The AVX2 choice joins a processor check made
 * once with a flag that tests may set.
 */
#include "core/voice/VoiceFilters.h"

#include "core/voice/FilterLaneKernel.h"

#include "core/util/SafeClamp.h"

#include <atomic>
#include <cmath>

float newFilterCutoffHz(float c)
{
    // Control 0..1 gives m in 1..128. The log of the cutoff is linear up to m 96 and a quartic
    // above it, and the two meet near 8.56 there. For example, c 0 gives m 1 and about 21.8 Hz.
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
    // The cap keeps tan's argument below 0.4π, short of its pole; at 48 kHz the cap is 19.2 kHz.
    const float fc = std::min(newFilterCutoffHz(c), 0.4f * sampleRate);
    return std::tan(tables::kPi * fc / sampleRate);
}

float processNewFilter(NewFilterState& s, float x, float g, float k, int type)
{
    return newFilterOutput(type, stepNewFilter(s.s0, s.s1, s.s2, s.s3, s.hPrev, x, g, k));
}

#if HALVEXA_AVX2_FILTER_LANES
#include "core/voice/VoiceFiltersAvx2.h"
#endif

namespace
{
bool cpuHasAvx2()
{
#if HALVEXA_AVX2_FILTER_LANES
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

std::atomic<bool> fourWideOnly { false };
} // namespace

bool newFilterLanesUseAvx2()
{
    // The processor is checked once, but the flag is read on every call.
    static const bool available = cpuHasAvx2();
    return available && !fourWideOnly.load(std::memory_order_relaxed);
}

void forceFourWideFilterLanes(bool fourWide)
{
    fourWideOnly.store(fourWide, std::memory_order_relaxed);
}

void runNewFilterLanes(NewFilterLanes& lanes, float* const* x, const float* const* g, int type, int count, int used)
{
#if HALVEXA_AVX2_FILTER_LANES
    // Up to four lanes fit one four-wide vector, which gathers and scatters half as much.
    if (used > FloatLanes::size && newFilterLanesUseAvx2())
    {
        runNewFilterLanesAvx2(lanes, x, g, type, count, used);
        return;
    }
#endif
    filter_lanes::run<FloatLanes>(lanes, x, g, type, count, used);
}

float processAllpassChain(AllpassChainState& s, float input, float f, float resonance)
{
    // At resonance 1 the loop has a pole on the unit circle: the states are limited like the
    // classic stages'.
    float u = resonance * s.feedback + input;
    // f 0 gives a coefficient of 1, and f 1 gives 0.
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
    // p is capped at 0.8: for example, f 0.5 gives 2*(0.5+0.2) = 1.4, so p is 0.8.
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
