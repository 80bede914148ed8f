#pragma once
// Measuring rendered sound: the amplitude of one sine component, spectrum magnitudes, levels in dB,
// frequency by zero crossings, and a check for samples that are no numbers.

#include <algorithm>
#include <cmath>
#include <vector>

constexpr double kTestPi = 3.14159265358979323846;

// A sine of `hz` at `rate`, `count` samples long.
inline std::vector<float> makeSine(double hz, double rate, int count, double amplitude = 1.0)
{
    std::vector<float> s(size_t(count), 0.0f);
    for (int i = 0; i < count; ++i)
        s[size_t(i)] = float(amplitude * std::sin(2.0 * kTestPi * hz * i / rate));
    return s;
}

// Amplitude of the component at `hz` in x[from..to), by correlation with a sine and a cosine.
inline double toneAmplitude(const std::vector<float>& x, double hz, double rate, int from, int to)
{
    double s = 0.0, c = 0.0;
    for (int i = from; i < to; ++i)
    {
        const double w = 2.0 * kTestPi * hz * i / rate;
        s += x[size_t(i)] * std::sin(w);
        c += x[size_t(i)] * std::cos(w);
    }
    const double n = to - from;
    return 2.0 * std::sqrt(s * s + c * c) / n;
}

inline double rms(const std::vector<float>& x, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += double(x[size_t(i)]) * x[size_t(i)];
    return std::sqrt(sum / (to - from));
}

inline double toDecibels(double ratio) { return 20.0 * std::log10(ratio); }

// Frequency from the rising zero crossings (linearly interpolated) of x from sample `from` on.
inline double measureFrequency(const std::vector<float>& x, double sampleRate, size_t from = 0)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = double(i - 1) + double(x[i - 1]) / double(x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

// Magnitude of the DFT of x at frequency hz (window: Hann).
inline double magnitudeAt(const std::vector<float>& x, double hz, double sampleRate)
{
    const double pi = 3.14159265358979323846;
    double re = 0.0, im = 0.0, wsum = 0.0;
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos(2.0 * pi * double(i) / double(n));
        const double ph = 2.0 * pi * hz * double(i) / sampleRate;
        re += w * x[i] * std::cos(ph);
        im -= w * x[i] * std::sin(ph);
        wsum += w;
    }
    return 2.0 * std::sqrt(re * re + im * im) / wsum;
}

// RMS level of x from sample `from` to the end.
inline double rms(const std::vector<float>& x, size_t from = 0)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(x.size() - from));
}

inline double peak(const std::vector<float>& x, size_t from = 0)
{
    double p = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        p = std::max(p, double(std::fabs(x[i])));
    return p;
}

inline bool allFinite(const std::vector<float>& x)
{
    return std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); });
}

// The same for every channel of an audio buffer (anything with JUCE's AudioBuffer reads).
template <typename Audio>
auto allFinite(const Audio& audio) -> decltype(audio.getSample(0, 0), bool())
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (!std::isfinite(audio.getSample(ch, i)))
                return false;
    return true;
}
