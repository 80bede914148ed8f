// The 2x interpolator every reader runs once at load time, so that playback only has to
// interpolate between doubled-rate samples.
#include "waves/Wave.h"

#include <algorithm>
#include <array>

namespace
{
constexpr int kTaps = 85;
constexpr int kHalf = 42;

// The first 43 taps; the rest mirror them.
constexpr float kHalfKernel[kHalf + 1] = {
    -0.000157425879f, -0.000607966678f, -0.000911116309f, -0.000452811393f, 0.000555576698f,
    0.000780432078f,  -0.000341956242f, -0.00121873349f,  -0.000123320438f, 0.00159909029f,
    0.000922992476f,  -0.00171765871f,  -0.00201023533f,  0.00136773509f,   0.00323695526f,
    -0.000372171868f, -0.00434078835f,  -0.00136165833f,  0.00496867904f,   0.00378952431f,
    -0.00472125132f,  -0.0066946079f,   0.00321263145f,   0.00966689084f,   -0.000145041442f,
    -0.0121119805f,   -0.00462087663f,  0.0132811209f,    0.0110121891f,    -0.0123073375f,
    -0.0187164955f,   0.00821608491f,   0.0271947291f,    0.000177765163f,  -0.0357322134f,
    -0.0147255613f,   0.0435228571f,    0.0397082493f,    -0.049775824f,    -0.0908784717f,
    0.0538251735f,    0.313086987f,     0.444773167f,
};

struct Phases
{
    std::array<float, 43> even {};  // h[0], h[2], ..., h[84]
    std::array<float, 42> odd {};   // h[1], h[3], ..., h[83]
};

constexpr float tap(int k) { return kHalfKernel[k <= kHalf ? k : kTaps - 1 - k]; }

constexpr Phases makePhases()
{
    Phases p;
    for (int m = 0; m <= kHalf; ++m)
        p.even[size_t(m)] = tap(2 * m);
    for (int m = 1; m <= kHalf; ++m)
        p.odd[size_t(m - 1)] = tap(2 * m - 1);
    return p;
}
constexpr Phases kPhases = makePhases();

inline int16_t toSample(double sum)
{
    const double v = sum * double(1.8f);
    return int16_t(std::clamp(v, -32768.0, 32767.0));
}
} // namespace

// Eight outputs of one phase at a time: each output's taps are still summed in order from the first,
// but the eight sums run side by side.
template <size_t Taps>
inline void phaseBlock(double (&acc)[8], const int16_t* x, const std::array<float, Taps>& taps)
{
    for (auto& a : acc)
        a = 0.0;
    for (size_t m = 0; m < Taps; ++m)
        for (int k = 0; k < 8; ++k)
            acc[k] += double(float(x[k + int(m)]) * taps[m]);
}

void upsample2xFir(int16_t* out, const int16_t* in, uint32_t count)
{
    uint32_t i = 0;
    double even[8], odd[8];
    for (; i + 8 <= count; i += 8)
    {
        const int16_t* x = in + int64_t(i) - 21;
        phaseBlock(even, x, kPhases.even);
        phaseBlock(odd, x + 1, kPhases.odd);
        for (int k = 0; k < 8; ++k)
        {
            out[2 * size_t(i + uint32_t(k))] = toSample(even[k]);
            out[2 * size_t(i + uint32_t(k)) + 1] = toSample(odd[k]);
        }
    }
    for (; i < count; ++i)
    {
        const int16_t* x = in + int64_t(i) - 21;
        double e = 0.0;
        for (int m = 0; m <= kHalf; ++m)
            e += double(float(x[m]) * kPhases.even[size_t(m)]);
        double o = 0.0;
        for (int m = 1; m <= kHalf; ++m)
            o += double(float(x[m]) * kPhases.odd[size_t(m - 1)]);
        out[2 * size_t(i)] = toSample(e);
        out[2 * size_t(i) + 1] = toSample(o);
    }
}

bool Wave::upsample2x(uint32_t frames)
{
    if (rawSamples == nullptr || !allocateSamples(2 * frames))
    {
        rawSamples.reset();
        return false;
    }
    upsample2xFir(samples.get(), rawData(), frames);
    rawSamples.reset();
    return true;
}
