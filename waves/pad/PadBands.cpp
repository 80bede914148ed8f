#include "waves/pad/PadBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

float padExpNegative(float x2)
{
    // 2^t with t = -x2 log2(e) = n + f, n the nearest integer (|f| <= 1/2): 2^n from the exponent
    // bits, e^(f ln 2) from its Taylor series to the 7th power (relative error below 1e-8).
    const float t = -x2 * 1.44269504088896341f;
    const int n = int(t - 0.5f);
    const float g = (t - float(n)) * 0.693147180559945309f;
    float p = 1.0f / 5040.0f;
    p = p * g + 1.0f / 720.0f;
    p = p * g + 1.0f / 120.0f;
    p = p * g + 1.0f / 24.0f;
    p = p * g + 1.0f / 6.0f;
    p = p * g + 0.5f;
    p = p * g + 1.0f;
    p = p * g + 1.0f;
    const int32_t bits = (n + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return p * scale;
}

namespace
{
struct Band
{
    float fi;    // centre, as a fraction of the output rate
    float bwi;   // half the bandwidth, in the same unit
};

Band bandOf(int k, float f0, const PadParams& params)
{
    const double bwFactor = std::pow(2.0, double(params.bandwidth) / 1200.0) - 1.0;
    const float kf = float(k);
    const float relF = kf * std::sqrt(1.0f + kf * kf * params.stretch);
    const double bwHz = std::pow(double(relF), double(params.bandwidthScale)) * (bwFactor * double(f0));
    return { relF * f0 / float(padwave::kOutputRate), float(bwHz / (2.0 * padwave::kOutputRate)) };
}

// One bin's share of one band; the fast and the literal loop both add exactly this.
inline void addBand(float* amp, int i, const Band& band, float h)
{
    const float x = (float(i) / float(padwave::kWaveLength) - band.fi) / band.bwi;
    const float x2 = x * x;
    // Computed for every bin and kept or dropped by a factor of 1 or 0, so the loop has no branch.
    const float profile = padExpNegative(std::min(x2, 16.0f)) / band.bwi;
    const float keep = x2 > kPadProfileCutoff ? 0.0f : 1.0f;
    amp[i] += profile * keep * h;
}
} // namespace

std::vector<float> padBandAmplitudes(float f0, const PadParams& params, const float* harmonics, int count)
{
    std::vector<float> amp(size_t(padwave::kBins), 0.0f);
    for (int k = 1; k < count; ++k)
    {
        if (harmonics[k] == 0.0f)
            continue;  // adds +0 everywhere
        const Band band = bandOf(k, f0, params);
        if (!(band.bwi > 0.0f) || !std::isfinite(band.fi))
            continue;
        // |x| <= 3.8357 inside the cut-off; the window is wider by a margin, and the exact test
        // inside it decides, so the result equals the loop over every bin.
        const double reach = 3.9 * double(band.bwi), n = double(padwave::kWaveLength);
        const double lo = std::floor((double(band.fi) - reach) * n) - 2.0;
        const double hi = std::ceil((double(band.fi) + reach) * n) + 2.0;
        if (hi < 0.0 || lo >= double(padwave::kBins))
            continue;
        const int first = int(std::max(lo, 0.0));
        const int last = int(std::min(hi, double(padwave::kBins - 1)));
        for (int i = first; i <= last; ++i)
            addBand(amp.data(), i, band, harmonics[k]);
    }
    return amp;
}

std::vector<float> padBandAmplitudesEveryBin(float f0, const PadParams& params, const float* harmonics, int count)
{
    std::vector<float> amp(size_t(padwave::kBins), 0.0f);
    for (int k = 1; k < count; ++k)
    {
        const Band band = bandOf(k, f0, params);
        for (int i = 0; i < padwave::kBins; ++i)
            addBand(amp.data(), i, band, harmonics[k]);
    }
    return amp;
}

std::vector<uint16_t> padPhases(PadPhaseGenerator& generator)
{
    std::vector<uint16_t> phases(static_cast<size_t>(padwave::kBins));
    for (auto& p : phases)
        p = uint16_t(generator.next15());
    return phases;
}

std::vector<float> normalisePadWave(const std::vector<double>& wave)
{
    double peak = 1e-5;
    for (double v : wave)
        peak = std::max(peak, std::abs(v));
    const double scale = 1.0 / (peak * 1.4142);
    std::vector<float> out(wave.size());
    for (size_t i = 0; i < wave.size(); ++i)
        out[i] = float(wave[i] * scale);
    return out;
}

std::vector<float> buildPadSpectrum(float f0, const PadParams& params, const std::vector<float>& harmonics,
                                    PadPhaseGenerator& generator)
{
    const auto amp = padBandAmplitudes(f0, params, harmonics.data(), int(harmonics.size()));
    return normalisePadWave(inverseTransform(amp, padPhases(generator)));
}
