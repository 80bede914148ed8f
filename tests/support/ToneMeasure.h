#pragma once
// Measuring rendered sound: the amplitude of one sine component and levels in dB.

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
