/*
 * Measures a source's harmonic spectrum: padAnalysisWindow decides how many leading samples form
 * one analysis period, analyseHarmonics takes a direct transform of them, and harmonicMagnitudes
 * normalises the magnitudes to the largest non-DC bin. analysePadSource chains the three with the
 * same length n.
 */
#include "waves/pad/PadHarmonics.h"

#include "waves/Wave.h"
#include "waves/pad/PadParams.h"

#include <algorithm>
#include <cmath>

std::vector<std::complex<double>> analyseHarmonics(const int16_t* samples, int n)
{
    if (samples == nullptr || n <= 0)
        return {};
    // One period of angles, indexed by k * j mod n, so each term reuses a table entry instead of
    // calling cos and sin.
    std::vector<double> cosTable(static_cast<size_t>(n)), sinTable(static_cast<size_t>(n));
    for (int m = 0; m < n; ++m)
    {
        const double angle = 2.0 * M_PI * double(m) / double(n);
        cosTable[size_t(m)] = std::cos(angle);
        sinTable[size_t(m)] = std::sin(angle);
    }
    const auto dropSmall = [](double v) { return std::abs(v) < 0.5 ? 0.0 : v; };
    std::vector<std::complex<double>> spectrum(size_t(n / 2 + 1));
    for (int k = 0; k <= n / 2; ++k)
    {
        double re = 0.0, im = 0.0;
        int index = 0;  // k * j mod n
        for (int j = 0; j < n; ++j)
        {
            re += double(samples[j]) * cosTable[size_t(index)];
            im -= double(samples[j]) * sinTable[size_t(index)];
            // Adding k and wrapping keeps the index at k * j mod n without a multiplication.
            index += k;
            if (index >= n)
                index -= n;
        }
        spectrum[size_t(k)] = { dropSmall(re / n), dropSmall(im / n) };
    }
    return spectrum;
}

std::vector<float> harmonicMagnitudes(const std::vector<std::complex<double>>& spectrum, int n)
{
    // The count comes from n, not the spectrum; bins the spectrum lacks stay 0, and H[0] stays 0
    // so the DC offset never counts.
    const int count = std::max(n, 0) / 2 + 1;
    std::vector<float> h(size_t(count), 0.0f);
    float largest = 0.0f;
    for (int k = 1; k < count && size_t(k) < spectrum.size(); ++k)
    {
        h[size_t(k)] = float(std::abs(spectrum[size_t(k)]));
        largest = std::max(largest, h[size_t(k)]);
    }
    if (largest > 0.0f)
        for (auto& v : h)
            v /= largest;
    return h;
}

bool padSourceHasPeriod(const Wave& source)
{
    return source.hasLoop() || source.rootKeyFromFile || source.numFrames > 2 * padwave::kMaxWholeSourceFrames;
}

PadAnalysisWindow padAnalysisWindow(const Wave& source)
{
    // A null source goes to padRootKeyWindow, which gives a window of length 0.
    if (source.samples == nullptr || padSourceHasPeriod(source))
        return padRootKeyWindow(source);
    return { int(source.numFrames), 1, 1.0f };
}

PadAnalysisWindow padRootKeyWindow(const Wave& source)
{
    PadAnalysisWindow window;
    if (source.samples == nullptr)
        return window;
    const int available = int(std::min<uint32_t>(source.numFrames, padwave::kMaxAnalysedSamples));
    window.length = available;
    // The period, in doubled-rate samples, of the pitch the source plays at its root key.
    const double rootKey = double(source.smplHeader.rootKey) + double(source.fineTune);
    const double rootHz = 440.0 * std::pow(2.0, (rootKey - 69.0) / 12.0);
    // At key 69, 44,100 Hz and pitch factor 1: 440 Hz, period 88,200 / 440 ≈ 200.45; 4,096 samples
    // then give 20 periods, length lround(4,009.09) = 4,009 and binScale 0.05.
    const double period = 2.0 * double(source.sampleRate) * double(source.pitchFactor) / rootHz;
    // NaN fails both comparisons and lands here too.
    if (!(period >= 2.0 && period < 1e9))
        return window;  // no usable pitch: the window is taken as one period, as it stands
    // Half a sample of slack, so a single cycle whose root key was computed from its length in
    // single precision still counts as one whole period.
    const int periods = int((double(available) + 0.5) / period);
    if (periods >= 1)
    {
        window.periods = periods;
        window.length = std::min(available, int(std::lround(double(periods) * period)));
        window.binScale = 1.0f / float(periods);
    }
    else
        window.binScale = float(period / double(available));
    return window;
}

std::vector<float> analysePadSource(const Wave& source)
{
    const int n = padAnalysisWindow(source).length;
    return harmonicMagnitudes(analyseHarmonics(source.samples.get(), n), n);
}
