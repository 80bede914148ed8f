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
    return newFilterOutput(type, stepNewFilter(s.s0, s.s1, s.s2, s.s3, s.hPrev, x, g, k));
}

namespace
{
// One vector of four lanes: its state and where its voices' samples are.
struct LaneVector
{
    FloatLanes s0, s1, s2, s3, hPrev, k;
    float* const* x;
    const float* const* g;

    LaneVector(const NewFilterLanes& lanes, int first, float* const* xs, const float* const* gs)
        : s0(FloatLanes::load(lanes.s0 + first)), s1(FloatLanes::load(lanes.s1 + first)),
          s2(FloatLanes::load(lanes.s2 + first)), s3(FloatLanes::load(lanes.s3 + first)),
          hPrev(FloatLanes::load(lanes.hPrev + first)), k(FloatLanes::load(lanes.k + first)), x(xs + first),
          g(gs + first)
    {
    }

    void save(NewFilterLanes& lanes, int first) const
    {
        s0.store(lanes.s0 + first);
        s1.store(lanes.s1 + first);
        s2.store(lanes.s2 + first);
        s3.store(lanes.s3 + first);
        hPrev.store(lanes.hPrev + first);
    }

    template <int Type>
    void step(int j)
    {
        static_assert(FloatLanes::size == 4);
        const auto in = FloatLanes::of(x[0][j], x[1][j], x[2][j], x[3][j]);
        const auto gain = FloatLanes::of(g[0][j], g[1][j], g[2][j], g[3][j]);
        float y[FloatLanes::size];
        const auto taps = stepNewFilter(s0, s1, s2, s3, hPrev, in, gain, k);
        newFilterOutput(Type, taps).store(y);
        for (int v = 0; v < FloatLanes::size; ++v)
            x[v][j] = y[v];
    }
};
static_assert(kFilterVectors == 2);

template <int Type>
void runLanes(NewFilterLanes& lanes, float* const* x, const float* const* g, int count)
{
    LaneVector a(lanes, 0, x, g), b(lanes, FloatLanes::size, x, g);
    for (int j = 0; j < count; ++j)
    {
        a.step<Type>(j);
        b.step<Type>(j);
    }
    a.save(lanes, 0);
    b.save(lanes, FloatLanes::size);
}
} // namespace

void runNewFilterLanes(NewFilterLanes& lanes, float* const* x, const float* const* g, int type, int count)
{
    switch (type)
    {
        case LowPass12: runLanes<LowPass12>(lanes, x, g, count); break;
        case LowPass24: runLanes<LowPass24>(lanes, x, g, count); break;
        case HighPass24: runLanes<HighPass24>(lanes, x, g, count); break;
        case BandPass24: runLanes<BandPass24>(lanes, x, g, count); break;
        case BandReject24: runLanes<BandReject24>(lanes, x, g, count); break;
        case HighPass12: runLanes<HighPass12>(lanes, x, g, count); break;
        default: break;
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
