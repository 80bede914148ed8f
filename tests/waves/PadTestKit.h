#pragma once
// Shared by the PAD tests: source waves built from WAV bytes, rendered files read back byte by byte,
// and the magnitude spectrum of a rendered wave.

#include "RiffBuilder.h"
#include "waves/Wave.h"
#include "waves/CInputStream.h"
#include "waves/pad/PadParams.h"

#include <juce_core/juce_core.h>

#include <fftw3.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace padkit
{
// A source wave read from a mono 16-bit WAV of these frames (upsampled to twice as many). Its
// "smpl" chunk after the data has no loop and root key 60: up to 2,048 frames are one cycle whose
// root key the reader finds from its length; a longer source plays middle C at its own rate.
inline std::unique_ptr<Wave> sourceFrom(const std::vector<int16_t>& frames)
{
    const auto bytes = riff::wav16(frames, 1, 44100, riff::smpl(60, 0, {}));
    CMemoryInputStream stream(bytes.data(), bytes.size());
    auto wave = std::make_unique<Wave>();
    if (!wave->loadWav(stream))
        return nullptr;
    return wave;
}

// The same from a WAV with no "smpl" chunk: a one-shot at the default root key 60.
inline std::unique_ptr<Wave> bareSourceFrom(const std::vector<int16_t>& frames)
{
    const auto bytes = riff::wav16(frames, 1, 44100);
    CMemoryInputStream stream(bytes.data(), bytes.size());
    auto wave = std::make_unique<Wave>();
    if (!wave->loadWav(stream))
        return nullptr;
    return wave;
}

// One period of frames samples of f(phase in [0, 1)).
inline std::vector<int16_t> cycle(int frames, const std::function<double(double)>& f)
{
    std::vector<int16_t> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[size_t(i)] = int16_t(std::lround(f(double(i) / frames)));
    return out;
}

inline std::vector<int16_t> sineCycle(int frames = 1024, int cycles = 1, double level = 16000.0)
{
    return cycle(frames, [=](double t) { return level * std::sin(2.0 * M_PI * cycles * t); });
}

inline std::vector<int16_t> sawCycle(int frames = 1024, double level = 16000.0)
{
    return cycle(frames, [=](double t) { return level * (1.0 - 2.0 * t); });
}

struct WavFile
{
    uint16_t formatTag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
    bool ok = false;
};

// Walks the chunks of a 16-bit PCM WAV file.
inline WavFile readWav(const juce::File& file)
{
    WavFile w;
    juce::MemoryBlock block;
    if (!file.loadFileAsData(block) || block.getSize() < 12)
        return w;
    const auto* b = static_cast<const uint8_t*>(block.getData());
    const auto u16 = [b](size_t o) { return uint16_t(b[o] | (b[o + 1] << 8)); };
    const auto u32 = [&](size_t o) { return uint32_t(u16(o) | (uint32_t(u16(o + 2)) << 16)); };
    if (std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return w;
    for (size_t pos = 12; pos + 8 <= block.getSize();)
    {
        const uint32_t size = u32(pos + 4);
        if (pos + 8 + size > block.getSize())
            return w;
        if (std::memcmp(b + pos, "fmt ", 4) == 0)
        {
            w.formatTag = u16(pos + 8);
            w.channels = u16(pos + 10);
            w.rate = u32(pos + 12);
            w.bits = u16(pos + 22);
        }
        else if (std::memcmp(b + pos, "data", 4) == 0)
        {
            w.samples.resize(size / 2);
            for (size_t i = 0; i < w.samples.size(); ++i)
                w.samples[i] = int16_t(u16(pos + 8 + 2 * i));
            w.ok = true;
        }
        pos += 8 + size + (size & 1);
    }
    return w;
}

// |X[i]| of the wave's forward transform, i = 0 .. N/2.
inline std::vector<double> magnitudes(const std::vector<int16_t>& wave)
{
    const int n = int(wave.size());
    std::vector<double> in(wave.begin(), wave.end());
    std::vector<std::complex<double>> out(size_t(n / 2 + 1));
    const fftw_plan plan =
        fftw_plan_dft_r2c_1d(n, in.data(), reinterpret_cast<fftw_complex*>(out.data()), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    std::vector<double> m(out.size());
    for (size_t i = 0; i < out.size(); ++i)
        m[i] = std::abs(out[i]);
    return m;
}

inline int binOf(double hz) { return int(std::lround(hz * padwave::kWaveLength / padwave::kOutputRate)); }

// Sum of magnitudes within +-halfWidthHz of hz.
inline double bandSum(const std::vector<double>& m, double hz, double halfWidthHz)
{
    double sum = 0.0;
    for (int i = binOf(hz - halfWidthHz); i <= binOf(hz + halfWidthHz); ++i)
        sum += m[size_t(i)];
    return sum;
}
} // namespace padkit
