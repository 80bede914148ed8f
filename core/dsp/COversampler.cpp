#include "core/dsp/COversampler.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

namespace
{
struct SectionCoefficients
{
    float a1, a2, b0, b1;  // b2 = b0
};

using CoefficientSet = SectionCoefficients[COversampler::kSections];

constexpr CoefficientSet kDecimationSet = {
    { 0.99958462f, -0.30438513f, 0.07918577f, 0.14642897f },
    { 0.74891144f, -0.50979882f, 0.24535909f, 0.2701692f },
    { 0.49469137f, -0.74034715f, 0.49026388f, 0.26512799f },
    { 0.36893344f, -0.91969234f, 0.67309904f, 0.20456076f },
};

constexpr CoefficientSet kInterpolationSet = {
    { 1.0315722f, -0.31951365f, 0.07595242f, 0.13603663f },
    { 0.81704235f, -0.52993476f, 0.24943779f, 0.21401681f },
    { 0.60542548f, -0.75841635f, 0.51086313f, 0.13126467f },
    { 0.5078665f, -0.92714751f, 0.70070368f, 0.01787363f },
};

void clearTail(float* out, int from, int n)
{
    if (from < n)
        std::memset(out + from, 0, sizeof(float) * size_t(n - from));
}
} // namespace

COversampler::COversampler()
{
    // A fresh object must already filter: loading here means the first decimating render is not
    // silent even though setMode(kDecimate) then finds nothing to change.
    loadCoefficients(kDecimate);
}

void COversampler::setMode(int newMode)
{
    if (newMode != mode)
        loadCoefficients(newMode);
}

void COversampler::loadCoefficients(int newMode)
{
    const CoefficientSet& set = newMode == kDecimate ? kDecimationSet : kInterpolationSet;
    for (int k = 0; k < kSections; ++k)
    {
        const auto& c = set[k];
        for (CBiquadFPU* section : { &left[k], &right[k] })
        {
            section->setCoefficients(c.a1, c.a2, c.b0, c.b1, c.b0);
            section->reset();
        }
    }
    mode = newMode;
}

void COversampler::setBufferSize(int n)
{
    if (n <= bufferSize)
        return;
    // A failed allocation keeps the buffers there are; the caller reads getBufferSize().
    std::unique_ptr<float[]> newL(new (std::nothrow) float[size_t(n)]());
    std::unique_ptr<float[]> newR(new (std::nothrow) float[size_t(n)]());
    if (newL == nullptr || newR == nullptr)
        return;
    bufferL = std::move(newL);
    bufferR = std::move(newR);
    bufferSize = n;
}

bool COversampler::isAtRest() const
{
    const auto still = [](const CBiquadFPU& f) {
        const auto& s = f.firstSection();
        return s.x1 == 0.0f && s.x2 == 0.0f && s.y1 == 0.0f && s.y2 == 0.0f;
    };
    return std::all_of(std::begin(left), std::end(left), still) && std::all_of(std::begin(right), std::end(right), still);
}

void COversampler::process(float* outL, float* outR, int n)
{
    if (n <= 0)
        return;
    // Silence into filters at rest gives silence and leaves them at rest (every result that is
    // zero is stored as +0): a layer that is off costs a scan of its input, not the filters.
    const int inputs = mode == kInterpolate ? std::min(n / 2, bufferSize) : 2 * std::min(n, bufferSize / 2);
    const auto silent = [inputs](const float* p) {
        return std::all_of(p, p + inputs, [](float v) { return v == 0.0f; });
    };
    if (isAtRest() && silent(bufferL.get()) && silent(bufferR.get()))
    {
        std::fill_n(outL, n, 0.0f);
        std::fill_n(outR, n, 0.0f);
        return;
    }
    if (mode == kInterpolate)
        interpolate(outL, outR, n);
    else
        decimate(outL, outR, n);
}

namespace
{
// Both channels' four sections, sample by sample: eight independent recursions keep the processor
// busy where one section after another would wait on each sample's feedback. Working on local
// copies lets the states live in registers.
template <typename Emit>
void runChains(CBiquadFPU (&left)[COversampler::kSections], CBiquadFPU (&right)[COversampler::kSections],
               const float* inL, const float* inR, int count, Emit emit)
{
    CBiquadFPU l0 = left[0], l1 = left[1], l2 = left[2], l3 = left[3];
    CBiquadFPU r0 = right[0], r1 = right[1], r2 = right[2], r3 = right[3];
    for (int i = 0; i < count; ++i)
    {
        const float yl = l3.processSample(l2.processSample(l1.processSample(l0.processSample(inL[i]))));
        const float yr = r3.processSample(r2.processSample(r1.processSample(r0.processSample(inR[i]))));
        emit(i, yl, yr);
    }
    left[0] = l0; left[1] = l1; left[2] = l2; left[3] = l3;
    right[0] = r0; right[1] = r1; right[2] = r2; right[3] = r3;
}
} // namespace

void COversampler::decimate(float* outL, float* outR, int n)
{
    const int produced = std::min(n, bufferSize / 2);
    runChains(left, right, bufferL.get(), bufferR.get(), 2 * produced, [&](int i, float yl, float yr) {
        if ((i & 1) == 0)
        {
            outL[i >> 1] = yl;
            outR[i >> 1] = yr;
        }
    });
    clearTail(outL, produced, n);
    clearTail(outR, produced, n);
}

void COversampler::interpolate(float* outL, float* outR, int n)
{
    const int pairs = std::min(n / 2, bufferSize);
    const float* inL = bufferL.get();
    const float* inR = bufferR.get();
    for (int j = 0; j < pairs; ++j)
    {
        outL[2 * j] = inL[j];
        outL[2 * j + 1] = 0.0f;
        outR[2 * j] = inR[j];
        outR[2 * j + 1] = 0.0f;
    }
    // An odd block's last sample has no internal sample behind it: it is a stuffed zero too.
    clearTail(outL, 2 * pairs, n);
    clearTail(outR, 2 * pairs, n);
    runChains(left, right, outL, outR, n, [&](int i, float yl, float yr) {
        outL[i] = yl;
        outR[i] = yr;
    });
}
