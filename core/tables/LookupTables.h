#pragma once
// The computed lookup tables of the voice engine and the effects, and the primitives that read them.
// All tables are filled once, during static initialisation, and only read afterwards; every read is
// a fixed number of loads and multiplies, safe on the audio thread.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tables
{
constexpr int kQuarterSineSize = 513;
constexpr int kTanhSize = 2049;
constexpr int kExp2Size = 257;
constexpr int kSincKernelSize = 127;
constexpr float kTanhOf8 = 0.99999977492f;
constexpr float kPi = 3.1415925f;          // the engine's single-precision pi
constexpr float kTwoPi = 6.283185307179586f;
constexpr float kTableScale = 325.9493f;   // 2048 / 2 pi

struct ComputedTables
{
    ComputedTables();
    float quarterSine[kQuarterSineSize];
    float tanh[kTanhSize];
    uint32_t exp2[kExp2Size];
    float sincKernel[kSincKernelSize];
};

extern const ComputedTables computed;
} // namespace tables

// A 16-phase, 8-tap interpolation kernel for the wave oscillator's reads.
class CSincTable
{
public:
    static constexpr int numTaps = 8;
    static constexpr int numPhases = 16;
    static constexpr int phaseMask = 15;
    static constexpr int phaseBits = 4;

    CSincTable();
    const float* row(int phase) const { return rows[phase & phaseMask]; }

private:
    float storage[numPhases][numTaps];
    float* rows[numPhases];
};

const CSincTable& sincTable();

// The cubic through p1 and p2 at fraction f; T is float, or a vector type for several reads at once.
template <typename T>
inline T catmullRomOf(T p0, T p1, T p2, T p3, T f)
{
    const T c1 = 0.5f * (p2 - p0);
    const T c2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const T c3 = 1.5f * (p1 - p2) + 0.5f * (p3 - p0);
    return ((c3 * f + c2) * f + c1) * f + p1;
}

inline float catmullRom(float p0, float p1, float p2, float p3, float f)
{
    return catmullRomOf<float>(p0, p1, p2, p3, f);
}

// 2^x to about 1e-5 relative error. The argument is clamped to the normal float range first, and a
// NaN reads as the smallest value.
inline float fastExp2(float x)
{
    if (!(x > -126.0f))
        x = -126.0f;
    if (!(x < 127.99f))
        x = 127.99f;
    int n = int(x);
    if (float(n) > x)
        --n;
    const float mantissa = x - float(n - 1);
    uint32_t m;
    std::memcpy(&m, &mantissa, 4);
    const uint32_t* e = tables::computed.exp2;
    const uint32_t i = (m >> 15) & 0xFFu;
    const uint32_t v = e[i] + (((e[i + 1] - e[i]) * (m & 0x7FFFu)) >> 15);
    const uint32_t bits = v | ((uint32_t(n) << 23) + (m & 0x7F800000u));
    float result;
    std::memcpy(&result, &bits, 4);
    return result;
}

// sin(2 pi phase / 2^32).
inline float sineFromPhase(uint32_t phase)
{
    const uint32_t q = phase >> 30;
    const uint32_t n = (phase >> 21) & 511u;
    const float f = float(phase & 0x1FFFFFu) * (1.0f / 2097152.0f);
    const float* s = tables::computed.quarterSine;
    const float a = (q & 1u) ? s[512 - n] : s[n];
    const float b = (q & 1u) ? s[511 - n] : s[n + 1];
    const float v = a + (b - a) * f;
    return q >= 2 ? -v : v;
}

inline float tanhLookup(float x)
{
    const float ax = std::fabs(x);
    if (!(ax < 8.0f))
        return x < 0.0f ? -tables::kTanhOf8 : tables::kTanhOf8;
    const float y = ax * 256.0f;
    const int i = int(y);
    const float* t = tables::computed.tanh;
    const float v = t[i] + (t[i + 1] - t[i]) * (y - float(i));
    return x < 0.0f ? -v : v;
}

// Table index and fraction of a position; the index is masked by the caller.
struct TablePosition
{
    uint32_t index;
    float fraction;
};

inline TablePosition tablePosition(float x)
{
    if (!(x >= 0.0f && x < 16777216.0f))
        x = 0.0f;  // a NaN or runaway position never becomes an index
    int i = int(x);
    if (float(i) > x)
        --i;
    return { uint32_t(i), x - float(i) };
}
