/*
 * Sizes the buffers at construction, re-derives the delays, the LFO step and the input filter on
 * each rate change, and processes blocks in 64-sample chunks. Per sample, the 32-bit phase gives a
 * triangle, the triangle crossfades two running averages of itself, and the result sets a linearly
 * interpolated read from the ring of filtered input, which is mixed with the dry signal.
 */
#include "core/fx/CFxModChorus.h"

#include "core/fx/PhaseIncrement.h"
#include "core/fx/SilenceCounter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int kMinimumRing = 2048;

uint32_t nextPowerOfTwoAtLeast(uint32_t n)
{
    uint32_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// The sweep's ends at a rate: trunc(rate * base / 44100) in integers.
int32_t delayAtRate(int rate, int base) { return int32_t(int64_t(rate) * base / 44100); }

inline float flushTiny(float v) { return std::fabs(v) < 1e-12f ? 0.0f : v; }
} // namespace

CFxModChorus::CFxModChorus(int shortBaseSamples, int longBaseSamples, float lfoStartPhase)
    : shortBase(std::max(1, shortBaseSamples)), longBase(std::max(1, longBaseSamples))
{
    lfoIncrement = phaseIncrementFor(lfoFrequency, 44100.0);
    // The start phase in 24-bit steps is widened to 32 bits: 0.25 gives 2^30, a quarter cycle, and
    // 1.0 wraps to 0.
    lfoPhase = uint32_t(int64_t(lfoStartPhase * 16777216.0f)) * 256u;
    // The averaging windows keep their 44.1 kHz lengths at every rate, because setSampleRate never
    // reallocates them.
    allocateDelayLine(lineA, shortBase);
    allocateDelayLine(lineB, longBase);
    setSampleRate(44100);
}

void CFxModChorus::allocateDelayLine(RunningSumLine& line, int length)
{
    // Capacity exceeds length, so the slot read as leaving is never the write slot; a length of
    // 882 gives 1024.
    const uint32_t capacity = nextPowerOfTwoAtLeast(uint32_t(length) + 1);
    line.buffer.reset(new float[capacity]);
    std::memset(line.buffer.get(), 0, sizeof(float) * capacity);
    line.mask = capacity - 1;
    line.write = 0;
    line.length = length;
    line.sum = 0;
    // Values arrive in 2^20 fixed point, so sum · scale is their mean in 0..1.
    line.scale = float(1.0 / 1048576.0 / length);
}

void CFxModChorus::ensureRing(int longestDelay)
{
    // The read reaches one sample past the longest delay.
    const uint32_t needed = nextPowerOfTwoAtLeast(uint32_t(std::max(kMinimumRing, longestDelay + 2)));
    // The ring only grows; growing zeroes it and restarts the write position at 0.
    if (ring != nullptr && needed <= ringMask + 1)
        return;
    std::unique_ptr<float[]> grown(new float[needed]);
    std::memset(grown.get(), 0, sizeof(float) * needed);
    ring = std::move(grown);
    ringMask = needed - 1;
    ringWrite = 0;
}

void CFxModChorus::setSampleRate(int rate)
{
    rate = std::max(1, rate);
    sampleRate = rate;
    lfoIncrement = phaseIncrementFor(lfoFrequency, double(rate));
    // At 48 kHz a base of 882 gives 48000 · 882 / 44100 = 960 samples.
    const int32_t shortSamples = delayAtRate(rate, shortBase);
    const int32_t longSamples = delayAtRate(rate, longBase);
    shortDelay = float(shortSamples);
    longDelay = float(longSamples);
    ensureRing(std::max(shortSamples, longSamples));
    filter.setForRate(rate);
}

void CFxModChorus::InputFilter::setForRate(int rate)
{
    struct Row { float b0, b1, a1, a2, c0, c1, c2, c3; };
    static constexpr Row above93k { 0.0495f, 0.099f, -1.2796f, 0.4776f, 0.1515f, -0.697f, 0.2514f, -0.4972f };
    static constexpr Row above56k { 0.0572f, 0.1144f, -1.2189f, 0.4477f, 0.163f, -0.674f, 0.269f, -0.462f };
    static constexpr Row above46k { 0.1772f, 0.3545f, -0.5087f, 0.2177f, 0.2965f, -0.461f, 0.4308f, -0.1383f };
    static constexpr Row upTo46k { 0.1772f, 0.3545f, -0.5087f, 0.2177f, 0.2882f, -0.4236f, 0.4598f, -0.0803f };
    // 44.1 kHz takes the last row, 48 kHz the third and 96 kHz the first.
    const Row& r = rate > 93000 ? above93k : rate > 56000 ? above56k : rate > 46000 ? above46k : upTo46k;
    b0 = r.b0; b1 = r.b1; a1 = r.a1; a2 = r.a2;
    c0 = r.c0; c1 = r.c1; c2 = r.c2; c3 = r.c3;
}

float CFxModChorus::InputFilter::process(float x)
{
    // A biquad with a symmetric numerator, then two first-order sections that each sum their input
    // with its previous value; each state moves only after its old value has been used.
    const float y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x;
    y2 = y1;
    const float z = c0 * (y + y1) - c1 * z1;
    y1 = y;
    const float w = c2 * (z + z1) - c3 * w1;
    z1 = z;
    w1 = w;
    return w;
}

void CFxModChorus::InputFilter::flushTinyStates()
{
    x1 = flushTiny(x1); x2 = flushTiny(x2);
    y1 = flushTiny(y1); y2 = flushTiny(y2);
    z1 = flushTiny(z1); w1 = flushTiny(w1);
}

float CFxModChorus::advanceAverage(RunningSumLine& line, int32_t value)
{
    // The leaving value is read before the write; for the first length calls it is a cleared zero,
    // so the average ramps up from 0.
    const auto leaving = int32_t(line.buffer[(line.write - uint32_t(line.length)) & line.mask]);
    line.buffer[line.write] = float(value);
    line.write = (line.write + 1) & line.mask;
    line.sum += value - leaving;
    return float(line.sum) * line.scale;
}

void CFxModChorus::process(const float* in, float* out, int n)
{
    const float lo = shortDelay;
    const float span = depth * (longDelay - shortDelay);
    float wet[kChunk];

    for (int start = 0; start < n; start += kChunk)
    {
        const int count = std::min(kChunk, n - start);
        const float* x = in + start;
        float* y = out + start;

        for (int i = 0; i < count; ++i)
            countQuietSample(silentSamples, x[i]);
        // The gate is decided once per chunk, from the count after the whole chunk.
        const bool open = silentSamples < kGateSamples;
        if (open)
        {
            for (int i = 0; i < count; ++i)
                wet[i] = filter.process(x[i]);
            filter.flushTinyStates();
        }
        else
        {
            std::memset(wet, 0, sizeof(wet));
        }

        for (int i = 0; i < count; ++i)
        {
            // The LFO and both averages run even while gated, keeping the sweep continuous; the
            // ring is then neither written nor advanced.
            lfoPhase += lfoIncrement;
            // Phase 0 gives 1, a quarter cycle gives 0.5, and half a cycle gives 0.
            const float tri = std::fabs(float(lfoPhase) * (1.0f / 4294967296.0f) - 0.5f) * 2.0f;
            const auto ti = int32_t(tri * 1048576.0f);
            const float avgA = advanceAverage(lineA, ti);
            const float avgB = advanceAverage(lineB, ti);
            if (!open)
            {
                y[i] = x[i] * dryGain;
                continue;
            }
            // This is a convex mix of two averages in 0..1, so delay stays within
            // shortDelay..shortDelay + span: delays of 960 and 1920 with m = 0.5 read 1440 samples
            // back.
            const float m = avgB * tri + (1.0f - tri) * avgA;
            const float delay = m * span + lo;
            const float whole = std::floor(delay);
            const float f = delay - whole;
            const auto d = uint32_t(int32_t(whole));
            // Both taps are read before this sample's write; f weights the older tap.
            const float a = ring[(ringWrite - d) & ringMask];
            const float b = ring[(ringWrite - d - 1) & ringMask];
            ring[ringWrite] = wet[i];
            ringWrite = (ringWrite + 1) & ringMask;
            // x[i] is read before y[i] is written, so out may alias in.
            y[i] = ((1.0f - f) * a + f * b) * wetGain + x[i] * dryGain;
        }
    }
}
